// What a writer makes of each distinct look, made once per look.
#pragma once

#include <QList>
#include <utility>

#include "template/export/styled_document.h"

namespace velmora::template_editor {

// Documents have few distinct looks and runs of one look come in streaks, so a list searched
// from the last hit beats hashing the look.
template <typename Value>
class LookCache {
public:
    template <typename Make>
    const Value& get(const StyledRun& run, Make make) {
        if (last_ >= 0 && entries_[last_].first.same_look(run))
            return entries_[last_].second;
        for (qsizetype i = 0; i < entries_.size(); ++i)
            if (entries_[i].first.same_look(run)) {
                last_ = i;
                return entries_[i].second;
            }
        StyledRun look = run;
        look.text.clear();
        entries_.append({std::move(look), make(run)});
        last_ = entries_.size() - 1;
        return entries_[last_].second;
    }

private:
    QList<std::pair<StyledRun, Value>> entries_;
    qsizetype last_ = -1;
};

}  // namespace velmora::template_editor
