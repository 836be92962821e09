#!/usr/bin/env bash
# TLS to the database against a private server with certificates of a CA made here: the settings
# tool and the report program connect encrypted, also through a host list whose first node is
# away; a certificate of another CA and one for another host name are refused with the station's
# message; without TLS an account that requires it is refused by the server.
# Aufruf: tst_tls.sh BUILDVERZEICHNIS INSTANZVERZEICHNIS
set -euo pipefail

repo=$(cd "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/.." && pwd)
build=${1:?Aufruf: tst_tls.sh BUILDVERZEICHNIS INSTANZVERZEICHNIS}
instanz=${2:?Aufruf: tst_tls.sh BUILDVERZEICHNIS INSTANZVERZEICHNIS}
testdb=$repo/scripts/testdb
werkzeug=$build/teststation-einstellungen
bericht=$build/teststation-bericht

fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}

pki=$(mktemp -d)
trap '"$testdb" destroy "$instanz" >/dev/null 2>&1 || true; rm -rf "$pki"' EXIT

# A CA, a server certificate for 127.0.0.1 and one for another name, and a CA of its own that
# signed nothing of this server.
ca() {
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=$1" \
        -keyout "$pki/$1.key" -out "$pki/$1.pem" 2>/dev/null
}
server_zertifikat() {
    openssl req -newkey rsa:2048 -nodes -subj "/CN=$1" -keyout "$pki/$1.key" \
        -out "$pki/$1.csr" 2>/dev/null
    openssl x509 -req -in "$pki/$1.csr" -CA "$pki/pruef-ca.pem" -CAkey "$pki/pruef-ca.key" \
        -CAcreateserial -days 2 -extfile <(echo "subjectAltName=$2") -out "$pki/$1.pem" 2>/dev/null
}
ca pruef-ca
ca fremde-ca
server_zertifikat server-ip IP:127.0.0.1
server_zertifikat server-name DNS:datenbank.example

mit_zertifikat() {
    TESTDB_SERVEROPTIONEN="--ssl-ca=$pki/pruef-ca.pem --ssl-cert=$pki/$1.pem --ssl-key=$pki/$1.key" \
        "$testdb" "$2" "$instanz" >/dev/null
}
mit_zertifikat server-ip start
port=$(<"$instanz/port")
"$testdb" schema "$instanz" ESD_TLS >/dev/null
"$testdb" sql "$instanz" <<'EOF'
DROP USER IF EXISTS 'verschluesselt'@'%';
CREATE USER 'verschluesselt'@'%' IDENTIFIED BY 'tls-geheim' REQUIRE SSL;
GRANT SELECT, INSERT, UPDATE ON ESD_TLS.* TO 'verschluesselt'@'%';
EOF

# Writes the settings to $pki/einstellungen.ini, checks the link and leaves the tool's output in
# $ausgabe and its exit status in $status.
verbinden() {
    status=0
    ausgabe=$(echo tls-geheim | "$werkzeug" --hostname "$1" --username verschluesselt \
        --passwort-stdin --datenbank ESD_TLS "${@:2}" -o "$pki/einstellungen.ini" \
        --verbindung-pruefen 2>&1) || status=$?
}

verbinden 127.0.0.1 --port "$port" --tls an --tls-ca "$pki/pruef-ca.pem"
[ "$status" = 0 ] || fehler "TLS mit der richtigen CA: Status $status: $ausgabe"
grep -q '^Verschlüsselt: ja (TLS, ' <<<"$ausgabe" || fehler "nicht als verschlüsselt gemeldet: $ausgabe"
pruefung=$("$werkzeug" --pruefen "$pki/einstellungen.ini") || fehler "--pruefen: $pruefung"
grep -qF "TLS:       an, Zertifikat geprüft gegen $pki/pruef-ca.pem" <<<"$pruefung" ||
    fehler "--pruefen nennt TLS nicht: $pruefung"

# The report program reads the same file and connects the same way.
mkdir "$pki/bericht"
"$bericht" --einstellungen "$pki/einstellungen.ini" --format pdf -o "$pki/bericht" \
    >/dev/null 2>"$pki/bericht.err" || fehler "Bericht über TLS: $(<"$pki/bericht.err")"
compgen -G "$pki/bericht/*.pdf" >/dev/null || fehler "Bericht über TLS: keine PDF-Datei"

# A host list: the first node does not answer, the second is reached, encrypted as well.
frei=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
verbinden "127.0.0.1:$frei,127.0.0.1:$port" --tls an --tls-ca "$pki/pruef-ca.pem"
[ "$status" = 0 ] && grep -q '^Verschlüsselt: ja' <<<"$ausgabe" ||
    fehler "Hostliste mit TLS: Status $status: $ausgabe"

# Refusals: the server's certificate from another CA, and without TLS at all.
tls_abgelehnt='Die verschlüsselte Verbindung (TLS) kam nicht zustande'
verbinden 127.0.0.1 --port "$port" --tls an --tls-ca "$pki/fremde-ca.pem"
[ "$status" = 3 ] && grep -qF "$tls_abgelehnt" <<<"$ausgabe" ||
    fehler "fremde CA nicht abgelehnt: Status $status: $ausgabe"
verbinden 127.0.0.1 --port "$port"
[ "$status" = 3 ] && grep -q '1045' <<<"$ausgabe" ||
    fehler "ohne TLS nicht abgewiesen: Status $status: $ausgabe"

# The right CA, but a certificate that names another host.
mit_zertifikat server-name restart
verbinden 127.0.0.1 --port "$port" --tls an --tls-ca "$pki/pruef-ca.pem"
[ "$status" = 3 ] && grep -qF "$tls_abgelehnt" <<<"$ausgabe" ||
    fehler "Zertifikat für einen anderen Namen nicht abgelehnt: Status $status: $ausgabe"
echo "TLS: alle Fälle wie erwartet"
