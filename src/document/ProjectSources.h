#pragma once

#include <optional>
#include <string>
#include <vector>

class COrvelDoc;

// The project sources both front ends take on their command lines (`--project`,
// `--image` repeated, `--rdt`, `--level`), loaded into a document the same way by both.
struct CProjectSources {
    std::optional<std::string> project; // a project file was named
    std::vector<std::string> images;    // in the order given
    std::optional<std::string> resDef;  // a definition file was named
    std::optional<std::string> level;   // the level text as given
};

namespace ProjectSources {
// Exit codes of the front ends for the outcomes below.
constexpr int kLoaded = 0;
constexpr int kUsageError = 1; // a bad level
constexpr int kInputError = 2; // a source that cannot be read

// The level named by the sources: -1 when none was given, 0..3, or -2 when the text is
// not one of "0".."3".
int ParseLevel(const CProjectSources& sources);

// Loads the project file, then every image, then the definition into doc (a new, empty
// document), then applies the level for this run only (the setting is not written).
// Returns kLoaded, kUsageError for a bad level (before anything is read), or kInputError
// with the reason in strError; strError stays empty when the damage was already reported
// through the document's prompts. A file that is no project at all is an input error
// here, although the desktop program opens it as an empty project: whoever named it on a
// command line must learn that nothing was loaded.
int Load(const CProjectSources& sources, COrvelDoc& doc, std::string& strError);
} // namespace ProjectSources
