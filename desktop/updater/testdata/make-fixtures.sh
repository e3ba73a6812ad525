#!/usr/bin/env bash
# Regenerates the updater's test data: a test-only minisign key pair (and a second, untrusted one),
# installers signed with it in both signature formats, and a private test certificate authority with
# the server certificates of the local HTTPS test server. Needs minisign, openssl and zip.
# The secret keys are thrown away at the end; the tests only need the public halves.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -rf minisign tls installers
mkdir -p minisign tls installers

# --- installers (tiny stand-ins with the right leading bytes) ---
printf 'MZ\x90\x00\x03\x00\x00\x00 test NSIS installer for updater tests\n' >installers/setup.exe
printf '\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1 test MSI package for updater tests\n' >installers/package.msi
printf 'release notes, not an installer\n' >"$work/readme.txt"
cp installers/setup.exe "$work/vra-desktop_0.2.16_x64-setup.exe"
(cd "$work" && zip -q -X ../update.zip readme.txt vra-desktop_0.2.16_x64-setup.exe && mv ../update.zip .)
cp "$work/update.zip" installers/update.zip
(cd "$work" && zip -q -X notes-only.zip readme.txt)
cp "$work/notes-only.zip" installers/notes-only.zip
printf '%s' 'this is plain text, neither zip, executable nor MSI' >installers/unknown.bin
# An archive whose "installer" is a script this system can start: it shows a successful start.
printf '#!/bin/sh\nexit 0\n' >"$work/setup.exe"
chmod 755 "$work/setup.exe"
(cd "$work" && zip -q -X runnable.zip setup.exe)
cp "$work/runnable.zip" installers/runnable.zip

# --- minisign keys and signatures ---
minisign -G -W -p minisign/trusted.pub -s "$work/trusted.key" >/dev/null
minisign -G -W -p minisign/other.pub -s "$work/other.key" >/dev/null
sign() { # key file sigfile [-l]
  minisign -S ${4:-} -s "$work/$1.key" -m "installers/$2" -x "minisign/$3" \
    -t "updater test fixture $2" >/dev/null
}
for f in setup.exe package.msi update.zip notes-only.zip unknown.bin runnable.zip; do sign trusted "$f" "$f.minisig"; done
sign trusted setup.exe setup.exe.legacy.minisig -l
sign other setup.exe setup.exe.other-key.minisig

# --- TLS: a private test authority, a second one that tests install as the system's, and four
# server certificates ---
days=7300
authority() { # name common-name
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$work/$1.key" \
    -out "tls/$1.pem" -days $days -subj "/CN=$2" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
}
authority ca "updater test CA"
authority system-ca "updater test system CA"
issue() { # name subject-alt-names signer(ca|system-ca|self)
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "tls/$1.key" \
    -out "$work/$1.csr" -subj "/CN=$1" 2>/dev/null
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$2" >"$work/$1.ext"
  if [ "$3" != self ]; then
    openssl x509 -req -in "$work/$1.csr" -CA "tls/$3.pem" -CAkey "$work/$3.key" -CAcreateserial \
      -CAserial "$work/$3.srl" -out "tls/$1.pem" -days $days -extfile "$work/$1.ext" 2>/dev/null
  else
    openssl x509 -req -in "$work/$1.csr" -signkey "tls/$1.key" \
      -out "tls/$1.pem" -days $days -extfile "$work/$1.ext" 2>/dev/null
  fi
}
issue localhost 'DNS:localhost,IP:127.0.0.1' ca
issue wrong-host 'DNS:wrong-host.invalid' ca
issue self-signed 'DNS:localhost,IP:127.0.0.1' self
issue by-system-ca 'DNS:localhost,IP:127.0.0.1' system-ca
echo "fixtures written to $(pwd)"
