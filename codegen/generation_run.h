// A generation run: every strategy of a strategy group expanded by the mapping engine into
// files below an output folder, one file per strategy or, when its path holds "*", one per
// object of its model. Without a user interface, for the dialog and the command-line tool.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "store/tabulon.h"

namespace velmora::codegen {

// Log texts.
inline constexpr std::u16string_view kLogStart = u"开始映射...";
inline constexpr std::u16string_view kLogFile = u"生成文件:";
inline constexpr std::u16string_view kLogDone = u"完成映射...";
inline constexpr std::u16string_view kLogMissingFolder = u"路径不存在...";
inline constexpr std::u16string_view kLogOutside = u"未生成文件(路径不在映射路径之内):";
inline constexpr std::u16string_view kLogFailed = u"映射失败:";
// A file this run wrote before is written again (two objects of one name, two strategies of
// one path): the later text replaces the earlier.
inline constexpr std::u16string_view kLogOverwritten = u"覆盖了本次生成的文件:";
// A strategy whose template, map rule or model is not there, with its place in the group,
// its path and what is missing.
inline constexpr std::u16string_view kLogSkipped = u"跳过策略:";

using LogLine = std::function<void(std::u16string_view line)>;

enum class RunOutcome { Completed, MissingFolder };

// Runs the group. folder is the output folder as the user typed it. Each log line goes to
// log as it happens. A failure is logged with its description and then thrown (ComError);
// files already written stay.
RunOutcome run_generation(ITabulonManager* manager, ISysStrategyGrp* group, const std::u16string& folder,
                          const LogLine& log);

}  // namespace velmora::codegen
