#pragma once

#include <string>
#include <string_view>

#include "hub/certs/CertToolServices.h"

namespace ZyrSc::CertTool {

// Replaces the file at `path` with `content` in one step (a flushed
// temporary moved over it), making its folder and those above it first. A
// private file (a key) is its owner's alone from its first byte, the
// temporary too. False after "Error: could not create "<path>"." on the
// error stream.
bool WriteWholeFile(const CertToolServices& services, const std::string& path, std::string_view content,
                    bool isPrivate);

// Makes the folder and those above it, each its owner's alone; false with
// the reason in `error`.
bool MakeFolders(const CertToolServices& services, const std::string& folder, std::string& error);

// The whole file at `path` in `contents`; false after "Error: could not read
// "<shown>": <why>." on the error stream of `out`.
bool ReadFileOrSay(LogSink& out, ZyrPlatform::DurableFiles& files, const std::string& path, std::string_view shown,
                   std::string& contents);

// The folder part of a path ("" for none).
std::string ParentOf(const std::string& path);

}  // namespace ZyrSc::CertTool
