#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "hub/certs/CertStaging.h"

namespace ZyrSc {

// The certificate writes staged over BACnet, one staging per writer (its
// certificate identity): each writer reads its own staged contents and
// commits or discards only its own writes, whatever others staged, and a
// writer's staging outlives its connection. Readers without a staging see
// the installed files. Main thread only.
class CertWriterStagings {
public:
    // `installed` gives the configuration, the clock and the view of
    // readers without a staging; it must outlive this.
    explicit CertWriterStagings(const CertStaging& installed) : installed_(installed) {}

    // The writer's staging, made on its first write with the installed configuration.
    CertStaging& For(std::string_view writer);
    // The writer's staging; null when it has none.
    CertStaging* Find(std::string_view writer);
    // What the writer reads: its staging, else (and for no writer, an
    // empty text) the installed files.
    const CertStaging& View(std::string_view writer) const;
    // Drops the writer's staging once it holds nothing.
    void ForgetWhenEmpty(std::string_view writer);

    // True while any writer has staged writes.
    bool AnyStaged() const;
    std::size_t WriterCount() const { return stagings_.size(); }

private:
    const CertStaging& installed_;
    std::map<std::string, std::unique_ptr<CertStaging>, std::less<>> stagings_;
};

}  // namespace ZyrSc
