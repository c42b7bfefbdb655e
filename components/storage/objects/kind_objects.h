// The per-kind file and XML objects, one template each, generated for every kind: lists of
// one kind in and out of list files (root element kind + "XMLData") and XML nodes.
#pragma once

#include <span>
#include <stdexcept>
#include <string>

#include "components/storage/frame/class_table.h"
#include "components/storage/objects/storage_document.h"
#include "components/storage/objects/xml_node.h"
#include "components/storage/xml/entities.h"

namespace velmora::storage {

// The root element name of a kind's list file is the kind's name followed by "XMLData". ReadList
// rejects a file whose root differs, and WriteList begins every file with this name.
template <class Item>
std::string list_root_name() {
    return std::string(KindInfo<Item>::name) + "XMLData";
}

// The late-bound members of a per-kind file or XML object.
template <class Interface>
std::span<const velmora::com::dispatch::Member> read_write_members() {
    using namespace velmora::com::dispatch;
    // Built once per Interface on first call, in static storage, so the returned span stays valid;
    // the File and XML objects share the dispatch ids 201 and 202.
    static const Member table[] = {
        method<&Interface::ReadList>(u"ReadList", 201),
        method<&Interface::WriteList>(u"WriteList", 202),
    };
    return table;
}

// Reads and writes lists of one kind through a TStorageDocument from this component.
template <class Item, class Interface, ClassId Id>
class TKindFile final : public StorageObject<TKindFile<Item, Interface, Id>, Interface, Id> {
    using List = typename KindInfo<Item>::List;

public:
    // Checks the whole file, then appends its entities to List.
    HRESULT STDMETHODCALLTYPE ReadList(List* AList, IStorageDocument* Document, VARIANT_BOOL IncludeChildren) override {
        return this->guarded([&] {
            TStorageDocument& doc = TStorageDocument::from(Document);
            // from runs first, so a null or foreign document is reported before a null list.
            if (!AList) throw std::invalid_argument("ReadList 需要一个列表");
            // Only a document made by OpenDocument has parsed content; one from CreateDocument
            // fails here.
            if (!doc.opened()) throw std::invalid_argument(doc.path() + " 未以读取方式打开");
            pugi::xml_node root = doc.document().document_element();
            if (root.name() != list_root_name<Item>())
                throw std::runtime_error(doc.path() + " 中是 " + root.name() + "，不是 " + std::string(KindInfo<Item>::name) +
                                         " 的列表文件（" + list_root_name<Item>() + "）");
            // The whole tree is checked before begin_reading and read_entities, so a bad entity
            // rejects the file before anything is added to the list and leaves the document
            // readable again.
            check_entities<Item>(root, IncludeChildren != 0, doc.path(),
                                 [&doc](pugi::xml_node n) { return doc.position(n); });
            // A second reading fails, because consumed may already have discarded texts that would
            // read as zeros.
            doc.begin_reading();
            // Each stored text is handed back to the document, which frees only texts of 1 MiB or
            // more.
            read_entities<Item>(root, AList, IncludeChildren != 0, [&doc](std::string_view text) { doc.consumed(text); });
        });
    }
    HRESULT STDMETHODCALLTYPE WriteList(List* AList, IStorageDocument* Document, VARIANT_BOOL IncludeChildren) override {
        return this->guarded([&] {
            TStorageDocument& doc = TStorageDocument::from(Document);
            if (!AList) throw std::invalid_argument("WriteList 需要一个列表");
            // The whole file is built as text in memory first. replace_file then swaps it in, so a
            // failure while building leaves the old file untouched; no opened document is needed.
            TextSink out;
            out.begin(list_root_name<Item>(), kVersionAttribute);
            write_entities<Item>(out, AList, IncludeChildren != 0);
            out.end();
            replace_file(doc.path(), out.take());
        });
    }
    static std::span<const velmora::com::dispatch::Member> members() { return read_write_members<Interface>(); }
};

// Reads and writes lists of one kind below an element of an XML manager's document.
template <class Item, class Interface, ClassId Id>
class TKindXML final : public StorageObject<TKindXML<Item, Interface, Id>, Interface, Id> {
    using List = typename KindInfo<Item>::List;

public:
    // Checks every entity element below Node, then appends them to List.
    HRESULT STDMETHODCALLTYPE ReadList(List* AList, IXmlNode* Node, VARIANT_BOOL IncludeChildren) override {
        return this->guarded([&] {
            TXmlNode& node = TXmlNode::from(Node);
            if (!AList) throw std::invalid_argument("ReadList 需要一个列表");
            if (!node.node()) throw std::invalid_argument("XML 节点为空");
            // Positions come from the source shared by the node; for a document built rather than
            // parsed that source is empty.
            check_entities<Item>(node.node(), IncludeChildren != 0, "XML 文本",
                                 [&node](pugi::xml_node n) { return position_of(n, node.source()); });
            // No consumed callback is passed, since the text belongs to the manager's shared
            // document and must stay intact.
            read_entities<Item>(node.node(), AList, IncludeChildren != 0);
        });
    }
    HRESULT STDMETHODCALLTYPE WriteList(List* AList, IXmlNode* Node, VARIANT_BOOL IncludeChildren) override {
        return this->guarded([&] {
            TXmlNode& node = TXmlNode::from(Node);
            if (!AList) throw std::invalid_argument("WriteList 需要一个列表");
            if (!node.node()) throw std::invalid_argument("XML 节点为空");
            // A write that fails part-way takes back what it added, so the caller's document
            // never holds half an entity.
            const pugi::xml_node last = node.node().last_child();
            try {
                DomSink out(node.node());
                write_entities<Item>(out, AList, IncludeChildren != 0);
            } catch (...) {
                while (node.node().last_child() != last) node.node().remove_child(node.node().last_child());
                throw;
            }
        });
    }
    static std::span<const velmora::com::dispatch::Member> members() { return read_write_members<Interface>(); }
};

// For each kind listed in all.inc, this defines T<Kind>File and T<Kind>XML; the other hooks expand
// to nothing, because only the kind names are needed here.
#define TABULON_KIND_BEGIN                                                                                   \
    using TABULON_CAT3(T, TABULON_KIND, File) =                                                              \
        TKindFile<TABULON_CAT(I, TABULON_KIND), TABULON_CAT3(I, TABULON_KIND, File),                         \
                  ClassId::TABULON_CAT(TABULON_KIND, File)>;                                                 \
    using TABULON_CAT3(T, TABULON_KIND, XML) =                                                               \
        TKindXML<TABULON_CAT(I, TABULON_KIND), TABULON_CAT3(I, TABULON_KIND, XML), ClassId::TABULON_CAT(TABULON_KIND, XML)>;
#define TABULON_PROPERTY(pos, name, type, caption, size)
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END
#include "store/kinds/all.inc"

}  // namespace velmora::storage
