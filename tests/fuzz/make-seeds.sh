#!/usr/bin/env bash
# Writes a small seed corpus for each harness into DIR/<harness>/, made of
# the byte vectors (quoted hex texts such as "21 FF") and the compact value
# texts of the stack's unit tests, each behind the selector octets its
# harness reads first. Usage: tests/fuzz/make-seeds.sh DIR
set -euo pipefail
out=${1:?usage: $0 DIR}
here=$(cd "$(dirname "$0")" && pwd)
tests=$here/../stack

vectors=$(grep -rohE '"([0-9A-Fa-f]{2} ?)+"' "$tests" | tr -d '" ' | sort -u)

# seed HARNESS NAME PREFIX-HEX HEX: one file of the prefix octets and the vector.
seed() {
    mkdir -p "$out/$1"
    printf '%s%s' "$3" "$4" | xxd -r -p >"$out/$1/$2"
}

n=0
for v in $vectors; do
    n=$((n + 1))
    for s in 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 10 22 2B; do
        seed PrimitiveDecodeFuzz "$n-$s" "$s" "$v"
    done
    for s in 00 01 02 03 04 05 06 07 08 09 0A; do
        seed SequenceOfDecodeFuzz "$n-$s" "$s" "$v"
    done
    seed GenericValueDecodeFuzz "$n" 00 "$v"
    # Between the opening and closing tags 0, as a property value.
    seed GenericValueDecodeFuzz "$n-0" 00 "0E${v}0F"
    for d in 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 49; do
        seed TypedValueDecodeFuzz "$n-$d" "${d}00FF0000" "0E${v}0F"
    done
done

# Inputs at the bounds of one decoding: more values than a holder or a list
# takes (NULLs, unknown context items, unsigned integers) and opening tags
# nested deeper than the generic decoding goes.
many() { printf "%0.s$2" $(seq "$1"); }
seed GenericValueDecodeFuzz nulls 00 "$(many 4097 00)"
seed GenericValueDecodeFuzz unknowns 00 "$(many 4097 08)"
seed GenericValueDecodeFuzz nested 00 "$(many 33 0E)$(many 33 0F)"
seed TypedValueDecodeFuzz unknowns 0E00FF0000 "0E$(many 4097 08)0F"
seed TypedValueDecodeFuzz nulls 0000FF0000 "0E$(many 4097 00)0F"
seed SequenceOfDecodeFuzz unsigned 04 "$(many 4097 2100)"

# The compact value texts: {Datatype::kName, "text", ...} rows, with the
# datatype's number from the datatype table.
def=$here/../../stack/encoding/BACnetStackDatatype.def
grep -ohE '\{Datatype::k[A-Za-z]+, "[^"]*"' "$tests/encoding/BACnetCompactValueStringTest.cpp" |
    sed -E 's/^\{Datatype::(k[A-Za-z]+), "(.*)"$/\1 \2/' | sort -u |
    while read -r name text; do
        number=$(grep -oE "\(([0-9]+), $name\)" "$def" | grep -oE "[0-9]+" | head -1 || true)
        [ -n "$number" ] || continue
        n=$((n + 1))
        mkdir -p "$out/CompactValueStringFuzz"
        { printf "\\x$(printf '%02x' "$number")"; printf '%s' "$text"; } >"$out/CompactValueStringFuzz/$n"
    done
echo "seeds in $out: $(find "$out" -type f | wc -l) files"
