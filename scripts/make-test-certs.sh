#!/usr/bin/env bash
# Makes a test certificate set for the hub with openssl: a certificate
# authority, the hub's operational certificate and key in the CARI layout
# (ANSI/ASHRAE 135-2024 Annex AA.2) of the certificate folder, and one device
# certificate for a test peer. For tests and trials only: the authority's
# key lies beside the certificates.
#
#   bash scripts/make-test-certs.sh [certificate folder] [device instance]
#
# The defaults are ./certs and 260001, the hub's own defaults.
set -euo pipefail

folder="${1:-./certs}"
device="${2:-260001}"
if ! [[ "$device" =~ ^[0-9]{1,7}$ ]] || (( 10#$device > 4194302 )); then
  echo "Error: the device instance must be 0 to 4194302 (got \"$device\")." >&2
  exit 1
fi
device=$((10#$device))
port="$folder/cert1/device-$device/port-2"
issuer="$folder/cert1/issuer"
if [ -e "$port/opr-hub.pem" ] || [ -e "$issuer/iss-1.pem" ]; then
  echo "Error: \"$folder\" already holds hub certificates; choose another folder." >&2
  exit 1
fi

umask 077
mkdir -p "$port/hub" "$issuer" "$folder/ca" "$folder/clients"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }

# The certificate authority, valid for ten years.
key "$folder/ca/ca-key.pem"
openssl req -new -x509 -sha256 -days 3650 -key "$folder/ca/ca-key.pem" \
  -subj "/CN=BACnet SC Hub test CA" \
  -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -out "$folder/ca/ca-cert.pem"

# One certificate signed by the authority, valid for a year: key, subject,
# subject alternative names, output.
sign() {
  local keyFile="$1" subject="$2" names="$3" out="$4"
  key "$keyFile"
  openssl req -new -sha256 -key "$keyFile" -subj "$subject" -out "$work/request.pem"
  printf '%s\n' "basicConstraints=critical,CA:FALSE" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=serverAuth,clientAuth" "subjectAltName=$names" > "$work/extensions.cnf"
  openssl x509 -req -sha256 -days 365 -in "$work/request.pem" -CA "$folder/ca/ca-cert.pem" \
    -CAkey "$folder/ca/ca-key.pem" -CAcreateserial -CAserial "$work/serial" \
    -extfile "$work/extensions.cnf" -out "$out" 2>/dev/null
}

sign "$port/key-hub.pem" "/CN=BACnet SC Hub $device" "DNS:localhost,IP:127.0.0.1" "$port/opr-hub.pem"
sign "$folder/clients/test-device-key.pem" "/CN=BACnet SC test device" "DNS:test-device" \
  "$folder/clients/test-device.pem"
cp "$folder/ca/ca-cert.pem" "$issuer/iss-1.pem"
chmod 644 "$folder/ca/ca-cert.pem" "$issuer/iss-1.pem" "$port/opr-hub.pem" "$folder/clients/test-device.pem"

echo "Made a test certificate set in \"$folder\":"
echo "  hub:         $port/opr-hub.pem and key-hub.pem (device $device, Network Port 2)"
echo "  issuer:      $issuer/iss-1.pem (the test CA; its key is $folder/ca/ca-key.pem)"
echo "  test device: $folder/clients/test-device.pem and test-device-key.pem"
