#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "hub/certs/ZipArchive.h"

namespace ZyrSc {

// The MS-DOS time and date that every entry of an archive carries.
struct ZipTimestamp {
    std::uint16_t time = 0;  // hour * 2048 + minute * 32 + second / 2
    std::uint16_t date = 0;  // (year - 1980) * 512 + month * 32 + day, the year in 7 bits
};

// The timestamp of a local calendar time; a year before 1980 counts as 1980.
ZipTimestamp ZipTimestampOf(const std::tm& localTime);

// The archive as a single-disk ZIP: first every folder (named with a
// trailing "/", stored, no data, MS-DOS directory attribute), then every
// file deflated, both in name order, each name marked as UTF-8, all with the
// one timestamp; no data descriptors, extra fields, comment or ZIP64
// records. For archives whose sizes fit the format's 32-bit fields.
std::string ZipWriter(const ZipArchive& archive, ZipTimestamp timestamp);

}  // namespace ZyrSc
