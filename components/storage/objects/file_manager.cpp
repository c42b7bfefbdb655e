/*
 * Moves a whole model between a data manager's top-level lists and an XML document, and creates or
 * opens such documents. ReadModel needs a document opened for reading whose root element is the
 * model root. WriteModel writes each top list under that root and replaces the document's file.
 * Both walk the lists with for_each_top_list, so the lists are read and written in one shared
 * order.
 */
#include "components/storage/objects/file_manager.h"

#include <stdexcept>

#include "components/storage/objects/creation.h"
#include "components/storage/objects/storage_document.h"
#include "components/storage/xml/entities.h"
#include "components/storage/xml/top_lists.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"

namespace velmora::storage {

using namespace velmora::com;


// The file is read into a new data manager, each value checked as it is read, and only then
// does the content of Manager's lists give way to it: a file that cannot be read changes
// nothing.
HRESULT TFileManager::ReadModel(ITabulonManager* Manager, IStorageDocument* Document, VARIANT_BOOL IncludeChildren) {
    return guarded([&] {
        TStorageDocument& doc = TStorageDocument::from(Document);
        if (!Manager) throw std::invalid_argument("ReadModel 需要一个数据管理器");
        if (!doc.opened()) throw std::invalid_argument(doc.path() + " 未以读取方式打开");
        pugi::xml_node root = doc.document().document_element();
        if (std::string_view(root.name()) != kModelRoot)
            throw std::runtime_error(doc.path() + " 中是 " + root.name() + "，不是模型文件（" + kModelRoot + "）");
        const bool children = IncludeChildren != 0;
        // What is read goes into this new data manager, which is made through the class-creation
        // service, so Manager is not touched until every list has been read.
        auto fresh = create_object<ITabulonManager>(tabulon::CLSID_TabulonManager);
        doc.begin_reading();
        // consumed hands each piece of text read back to the document. position_of gives a node's
        // place in the file, which checking pairs with the path for errors about a value.
        const ConsumedText consumed = [&doc](std::string_view text) { doc.consumed(text); };
        const PositionOf position_of = [&doc](pugi::xml_node n) { return doc.position(n); };
        const ValueOrigin checking{doc.path(), position_of};
        for_each_top_list([&](const auto& top) {
            using Item = typename std::decay_t<decltype(top)>::ItemType;
            read_entities<Item>(root.child(top.element), list_of(fresh.get(), top).get(), children, consumed, &checking);
        });
        // This pass starts only after every list was read. Each of Manager's lists is cleared,
        // then given the fresh manager's items in index order.
        for_each_top_list([&](const auto& top) {
            auto from = list_of(fresh.get(), top);
            auto into = list_of(Manager, top);
            check_call(into->Clear());
            LONG n = 0;
            check_call(from->get_Count(&n));
            for (LONG i = 0; i < n; ++i) {
                ComPtr<typename std::decay_t<decltype(top)>::ItemType> entity;
                check_call(from->get_Items(i, entity.out()));
                check_call(into->Add(entity.get()));
            }
        });
    });
}

HRESULT TFileManager::WriteModel(ITabulonManager* Manager, IStorageDocument* Document, VARIANT_BOOL IncludeChildren) {
    return guarded([&] {
        TStorageDocument& doc = TStorageDocument::from(Document);
        if (!Manager) throw std::invalid_argument("WriteModel 需要一个数据管理器");
        // The whole document is built in memory. replace_file is reached only after every list has
        // been written into out, so an exception while writing entities never reaches the file.
        TextSink out;
        out.begin(kModelRoot, kVersionAttribute);
        for_each_top_list([&](const auto& top) {
            using Item = typename std::decay_t<decltype(top)>::ItemType;
            out.begin(top.element);
            // Each top list becomes a child element holding its entities, with their children only
            // when IncludeChildren is nonzero.
            write_entities<Item>(out, list_of(Manager, top).get(), IncludeChildren != 0);
            out.end();
        });
        out.end();
        // Only the document's path is used here. Unlike ReadModel, writing does not check that the
        // document was opened.
        replace_file(doc.path(), out.take());
    });
}

HRESULT TFileManager::CreateDocument(BSTR Path, IStorageDocument** Value) {
    return guarded(Value, [&] {
        // The document object is made through the class-creation service and then reached as
        // TStorageDocument to create the file at the UTF-8 path. Its reference goes to the caller
        // only after create returns.
        auto document = create_object<IStorageDocument>(ClassId::StorageDocument);
        TStorageDocument::from(document.get()).create(to_utf8(bstr_view(Path)));
        *Value = document.detach();
    });
}

HRESULT TFileManager::OpenDocument(BSTR Path, IStorageDocument** Value) {
    return guarded(Value, [&] {
        // Same as CreateDocument, but opens an existing file at the path.
        auto document = create_object<IStorageDocument>(ClassId::StorageDocument);
        TStorageDocument::from(document.get()).open(to_utf8(bstr_view(Path)));
        *Value = document.detach();
    });
}

std::span<const dispatch::Member> TFileManager::members() {
    using namespace dispatch;
    static const Member table[] = {
        method<&IFileManager::ReadModel>(u"ReadModel", 201),
        method<&IFileManager::WriteModel>(u"WriteModel", 202),
        function<&IFileManager::CreateDocument>(u"CreateDocument", 203),
        function<&IFileManager::OpenDocument>(u"OpenDocument", 204),
    };
    return table;
}

}  // namespace velmora::storage
