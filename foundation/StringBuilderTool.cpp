/*
 * Holds two shared text buffers and empties them on request, which ends whatever text each held
 * before.
 */
#include "foundation/StringBuilderTool.h"

std::string StringBuilderTool::sb;
std::string StringBuilderTool::sb2;

std::string& StringBuilderTool::Empty() { return Empty(sb); }

std::string& StringBuilderTool::Empty2() { return Empty(sb2); }

std::string& StringBuilderTool::Empty(std::string& builder) {
    builder.clear();
    return builder;
}
