/*
 * Looks up a template of a data manager by its Name, parses it with the run's markers and keeps
 * the parsed block in parsed_. Later requests for the same name get that block back.
 */
#include "components/mapengine/model/template_library.h"

#include "components/mapengine/language/parser.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/error.h"
#include "store/list_items.h"

namespace velmora::mapengine {

using velmora::com::Bstr;
using velmora::com::check;
using velmora::com::ComPtr;

TemplateLibrary::TemplateLibrary(ComPtr<ITabulonManager> manager, Delimiters delimiters)
    : manager_(std::move(manager)), delimiters_(std::move(delimiters)) {}

const Block* TemplateLibrary::find(std::string_view name, Position at) {
    // A name parsed before returns its block without asking the data manager. A name that was not
    // found is not stored, so each later request for it scans the list again.
    if (auto known = parsed_.find(std::string(name)); known != parsed_.end()) return known->second.get();
    ComPtr<ISysTemplateList> templates;
    check(manager_->get_SysTemplateList(templates.out()));
    const std::u16string wanted = velmora::com::from_utf8(name);
    // The stored Name and the wanted name are compared as UTF-16 with ==, so letter case counts
    // here.
    const ComPtr<ISysTemplate> found = tabulon::for_each_item<ISysTemplate>(templates.get(), [&](ISysTemplate* t) {
        Bstr n;
        check(t->get_Name(n.out()));
        return n.view() == wanted;
    });
    if (!found) return nullptr;
    Bstr text;
    check(found->get_Template(text.out()));
    try {
        // Only a parse that succeeds is stored. A template that fails is read and parsed again on
        // its next find, and the error is thrown again at the new position.
        auto block = std::make_unique<Block>(parse_template(velmora::com::to_utf8(text.view()), delimiters_));
        return parsed_.emplace(std::string(name), std::move(block)).first->second.get();
    } catch (const TemplateError& e) {
        throw TemplateError(at, "模板 '" + std::string(name) + "' 中" + e.what());
    }
}

}  // namespace velmora::mapengine
