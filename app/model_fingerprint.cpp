#include "app/model_fingerprint.h"

#include <QCryptographicHash>

#include "app/com_text.h"
#include "app/kinds/top_lists.h"
#include "components/storage/storage.h"
#include "platform/com/bstr.h"
#include "platform/com/error.h"
#include "platform/com/loader.h"

namespace velmora::app {

// Writes every top-level list, children included, below one in-memory XML root using the storage
// component's own writer. It then hashes the resulting text with SHA-256, so equal models give the
// same 32 bytes.
QByteArray model_fingerprint(ITabulonManager* manager) {
    // Written in memory by the storage component's own XML writer, list by list.
    auto xml = velmora::com::create_instance<IXMLManager>(velmora::storage::CLSID_XMLManager);
    velmora::com::ComPtr<IXmlNode> root;
    velmora::com::check(xml->NewDocument(to_bstr(QStringLiteral("Fingerprint")).get(), root.out()));
    for (const TObjectType kind : kTopLevelKinds) kind_access(kind).write_xml(top_level_list(manager, kind).get(), root.get(), true);
    velmora::com::Bstr text;
    velmora::com::check(xml->get_XMLText(text.out()));
    const std::u16string_view view = text.view();
    // The hash covers the raw UTF-16 code units at two bytes each, so a text of 1000 characters
    // hashes 2000 bytes.
    return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(view.data()),
                                                   static_cast<qsizetype>(view.size() * sizeof(char16_t))),
                                    QCryptographicHash::Sha256);
}

}  // namespace velmora::app
