#pragma once

namespace ZyrSc {

// The pages' files compiled in by the build, each one NUL-terminated text:
// the status page's script (status.js), the set-up key's script that every
// page runs first (setup-key.js), the About page's template (about.html) and
// its script (about.js), and the set-up guide's template (setup-guide.html),
// whose marker "/*@SETUP_KEY_SCRIPT@*/" takes the set-up key's script.
extern const char kStatusScriptAsset[];
extern const char kSetupKeyScriptAsset[];
extern const char kAboutPageAsset[];
extern const char kAboutScriptAsset[];
extern const char kSetupPageTemplate[];

// The commit the program was built from: 12 lower-case hexadecimal digits.
extern const char kBuildId[];

}  // namespace ZyrSc
