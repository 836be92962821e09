// Bursts of keys, by the time between them.
#include "Ausweisleser.h"

void TAusweisleser::Zeichen(QChar zeichen, qint64 zeitMs)
{
    // A blank or control key drops the buffer and the too-long state, so the burst ends.
    if (zeichen.isSpace() || !zeichen.isPrint()) {
        Verwerfen();
        return;
    }
    // Example: with the last key at 1000 ms and this one at 1060 ms, the gap of 60 reaches the
    // maximum and a new burst starts.
    if ((FZuLang || !FPuffer.isEmpty()) && zeitMs - FLetzte >= kHoechstabstandMs) {
        FPuffer.clear();
        FZuLang = false;
    }
    FLetzte = zeitMs;
    if (FZuLang)
        return;
    // The 65th key empties the buffer, and every later key is ignored until a gap ends the burst.
    if (FPuffer.size() >= kHoechstzeichen) {
        FPuffer.clear();
        FZuLang = true;
        return;
    }
    FPuffer += zeichen;
}

bool TAusweisleser::ImSchub(qint64 zeitMs)
{
    // The very first key (-1), or a time earlier than the last key, never counts as a burst.
    const bool schub =
        FLetzteTaste >= 0 && zeitMs >= FLetzteTaste && zeitMs - FLetzteTaste < kHoechstabstandMs;
    FLetzteTaste = zeitMs;
    return schub;
}

std::optional<QString> TAusweisleser::Eingabe(qint64 zeitMs)
{
    std::optional<QString> nummer;
    // Enter must also come less than 60 ms after the last key and not before it.
    if (!FZuLang && FPuffer.size() >= kMindestzeichen && zeitMs - FLetzte < kHoechstabstandMs &&
        zeitMs >= FLetzte)
        nummer = FPuffer;
    Verwerfen();
    return nummer;
}

void TAusweisleser::Verwerfen()
{
    FPuffer.clear();
    FLetzte = 0;
    FZuLang = false;
}
