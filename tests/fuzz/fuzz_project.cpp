// libFuzzer target of the project file reader: any bytes must parse or be refused.
#include "document/ProjectFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const std::vector<uint8_t> bytes(pData, pData + nSize);
    ProjectFile::Content content;
    if (ProjectFile::Parse(bytes, content) == ProjectFile::ParseResult::Ok) {
        // What was read writes and reads back the same.
        ProjectFile::Content again;
        if (ProjectFile::Parse(ProjectFile::Build(content), again) !=
                ProjectFile::ParseResult::Ok ||
            again.strResDefPath != content.strResDefPath ||
            again.strImagePaths != content.strImagePaths)
            __builtin_trap();
    }
    return 0;
}
