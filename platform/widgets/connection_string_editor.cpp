/*
 * A dialog that edits an ODBC connection string held as key/value pairs, which every control reads
 * and writes. Editing a field changes that field's pair. Choosing a driver or data source replaces
 * any Driver and DSN pairs, and editing the whole text reparses it. show_pairs refreshes the
 * fields, source and masked text from the pairs, while show_fields leaves the text alone so typing
 * in it is not disturbed. password_ remembers the real password so that a masked text can be
 * reparsed without losing it.
 */
#include "platform/widgets/connection_string_editor.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/odbc/connection_string.h"
#include "platform/odbc/odbc.h"
#include "platform/com/ansi_text.h"

namespace velmora::widgets {

namespace {

using velmora::odbc::mask_passwords;

QString qt(const std::u16string& s) { return QString::fromStdU16String(s); }

// Keys compare without regard to case, so pwd, PWD and Pwd all name the password field.
bool same_key(std::u16string_view a, std::u16string_view b) {
    return QString::fromStdU16String(std::u16string(a)).compare(QString::fromStdU16String(std::u16string(b)),
                                                                 Qt::CaseInsensitive) == 0;
}

// The keys a field stands for: the first one is written, all are read.
struct FieldKeys {
    std::vector<std::u16string_view> keys;
};
// A string that uses Host instead of Server, or User instead of UID, still fills the matching
// field.
const FieldKeys kServer{{u"Server", u"Host", u"Servername"}};
const FieldKeys kPort{{u"Port"}};
const FieldKeys kDatabase{{u"Database", u"DBQ"}};
const FieldKeys kUser{{u"UID", u"User", u"Username"}};
const FieldKeys kPassword{{u"PWD", u"Password"}};

bool is_one_of(std::u16string_view key, const FieldKeys& field) {
    for (auto k : field.keys)
        if (same_key(key, k)) return true;
    return false;
}

// The value of the field's key, empty when the string has none.
std::u16string value_of(const std::vector<std::pair<std::u16string, std::u16string>>& pairs, const FieldKeys& field) {
    // The first pair with any matching spelling wins; later duplicates are not read.
    for (const auto& [key, value] : pairs)
        if (is_one_of(key, field)) return value;
    return {};
}

// Replaces the field's pair (keeping its spelling and place), adds it, or removes it when
// the value is empty.
void set_value(std::vector<std::pair<std::u16string, std::u16string>>& pairs, const FieldKeys& field,
               const std::u16string& value) {
    // Only the first matching pair is touched, and the loop returns at once, so nothing uses the
    // iterator after the erase.
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        if (!is_one_of(it->first, field)) continue;
        if (value.empty())
            pairs.erase(it);
        else
            it->second = value;
        return;
    }
    // A field with no pair yet, such as a user given for a string without one, appends its first
    // spelling, here UID, at the end.
    if (!value.empty()) pairs.emplace_back(std::u16string(field.keys.front()), value);
}

// These two keys are not among the five fields; the source combo box sets them.
const FieldKeys kDriver{{u"Driver"}};
const FieldKeys kDsn{{u"DSN"}};

// The index follows the order of the arrays in field_edited and show_fields, 0 for server to 4 for
// password; only 0 to 4 are valid.
const FieldKeys& keys_of(int field_index) {
    static const FieldKeys* const kFields[] = {&kServer, &kPort, &kDatabase, &kUser, &kPassword};
    return *kFields[field_index];
}

}  // namespace

ConnectionStringEditor::ConnectionStringEditor(const QString& seed, QWidget* parent)
    : QDialog(parent),
      pairs_(velmora::odbc::parse_connection_string(seed.toStdU16String())),
      password_(value_of(pairs_, kPassword)) {
    setObjectName(QStringLiteral("ConnectionStringEditor"));
    setWindowTitle(tr("连接字符串"));
    source = new QComboBox(this);
    // The empty first item stands for no recognised driver or data source.
    source->addItem(QString());
    for (const auto& driver : velmora::odbc::installed_drivers())
        source->addItem(tr("驱动程序: %1").arg(qt(driver)), QStringList{QStringLiteral("Driver"), qt(driver)});
    for (const auto& dsn : velmora::odbc::data_sources())
        source->addItem(tr("数据源: %1 (%2)").arg(qt(dsn.name), qt(dsn.driver)),
                        QStringList{QStringLiteral("DSN"), qt(dsn.name)});
    auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        // textEdited rather than textChanged, so show_fields setting a field's text does not come
        // back as an edit.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { field_edited(edit); });
        return edit;
    };
    server = field("server");
    port = field("port");
    database = field("database");
    user = field("user");
    password = field("password");
    password->setEchoMode(QLineEdit::Password);
    text = new QLineEdit(this);
    text->setObjectName(QStringLiteral("text"));
    text->setMinimumWidth(420);
    test = new QPushButton(tr("测试连接"), this);
    test_result = new QLabel(this);
    test_result->setWordWrap(true);
    test_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* form = new QFormLayout(this);
    form->addRow(tr("驱动程序或数据源"), source);
    form->addRow(tr("服务器"), server);
    form->addRow(tr("端口"), port);
    form->addRow(tr("数据库"), database);
    form->addRow(tr("用户"), user);
    form->addRow(tr("密码"), password);
    form->addRow(tr("连接字符串"), text);
    auto* test_row = new QHBoxLayout;
    test_row->addWidget(test);
    test_row->addWidget(test_result, 1);
    form->addRow(test_row);
    form->addRow(buttons);

    connect(source, &QComboBox::activated, this, [this] { source_chosen(); });
    connect(text, &QLineEdit::textEdited, this, [this] { text_edited(); });
    connect(test, &QPushButton::clicked, this, [this] { test_connection(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Runs once every widget exists, filling all controls from the parsed seed.
    show_pairs();
}

bool ConnectionStringEditor::edit(QWidget* parent, QString& connection_string) {
    ConnectionStringEditor editor(connection_string, parent);
    // A cancel, or an accepted string equal to the seed, leaves connection_string untouched and
    // returns false.
    if (editor.exec() != QDialog::Accepted) return false;
    const QString chosen = editor.connection_string();
    if (chosen == connection_string) return false;
    connection_string = chosen;
    return true;
}

QString ConnectionStringEditor::connection_string() const {
    return qt(velmora::odbc::make_connection_string(pairs_));
}

void ConnectionStringEditor::test_connection() {
    try {
        velmora::odbc::Connection connection;
        // The unmasked string is used. A failure arrives as the ODBC layer's Error, whose UTF-8
        // message is converted and has its passwords masked before it is shown.
        connection.open(connection_string().toStdU16String());
        test_result->setText(tr("已连接到 %1。").arg(qt(connection.dbms_name())));
    } catch (const velmora::odbc::Error& e) {
        test_result->setText(
            tr("无法连接: %1").arg(qt(mask_passwords(velmora::com::from_utf8(e.what())))));
    }
    // Room for a reason over several lines.
    layout()->activate();
    // The layout is activated first so sizeHint counts the new text; the dialog grows to fit but
    // never shrinks here.
    resize(width(), std::max(height(), sizeHint().height()));
}

void ConnectionStringEditor::field_edited(QLineEdit* field) {
    const QLineEdit* fields[] = {server, port, database, user, password};
    // The changed field is found by position, which must match keys_of's order.
    for (int i = 0; i < 5; ++i)
        if (fields[i] == field) set_value(pairs_, keys_of(i), field->text().toStdU16String());
    // The typed password is kept apart because the text only ever shows it masked.
    if (field == password) password_ = password->text().toStdU16String();
    // show_pairs rewrites the text from the pairs, so a field edit appears there at once.
    show_pairs();
}

void ConnectionStringEditor::source_chosen() {
    const QStringList choice = source->currentData().toStringList();
    // A driver and a data source exclude each other.
    set_value(pairs_, kDriver, {});
    // Both pairs are cleared first, so choosing the empty item leaves neither a Driver nor a DSN
    // pair.
    set_value(pairs_, kDsn, {});
    if (choice.size() == 2) {
        // The chosen pair goes first in the string, ahead of all other keys.
        pairs_.insert(pairs_.begin(), {choice[0].toStdU16String(), choice[1].toStdU16String()});
    }
    show_pairs();
}

void ConnectionStringEditor::text_edited() {
    auto edited = velmora::odbc::parse_connection_string(text->text().toStdU16String());
    // A password of asterisks only is the mask (perhaps typed anew, or being typed) and stands
    // for the one already given.
    for (auto& [key, value] : edited) {
        if (!is_one_of(key, kPassword)) continue;
        if (value.empty()) continue;
        // For example, with password_ holding secret, PWD=***** or PWD=* reparses to secret, while
        // PWD=abc becomes the new password_; an empty value is left empty.
        if (value.find_first_not_of(u'*') == std::u16string::npos)
            value = password_;
        else
            password_ = value;
    }
    // The pairs now follow the text in full, including keys the fields do not show.
    pairs_ = std::move(edited);
    show_fields();  // the text stays as typed
}

void ConnectionStringEditor::show_pairs() {
    show_fields();
    text->setText(qt(mask_passwords(velmora::odbc::make_connection_string(pairs_))));
}

void ConnectionStringEditor::show_fields() {
    QLineEdit* fields[] = {server, port, database, user, password};
    for (int i = 0; i < 5; ++i) {
        const QString value = qt(value_of(pairs_, keys_of(i)));
        // Only differing fields are written, so unchanged fields are not reset while the user
        // types elsewhere.
        if (fields[i]->text() != value) fields[i]->setText(value);
    }
    // The source shows the last item whose key and value match a pair, or the empty item when none
    // does, e.g. a DSN=X pair selects the item for data source X.
    int index = 0;
    for (int i = 1; i < source->count(); ++i) {
        const QStringList choice = source->itemData(i).toStringList();
        // Items whose list starts with DSN are matched against the DSN pair, all others against
        // Driver.
        const FieldKeys& key = choice.value(0) == QLatin1String("DSN") ? kDsn : kDriver;
        if (choice.size() == 2 && value_of(pairs_, key) == choice[1].toStdU16String()) index = i;
    }
    source->setCurrentIndex(index);
}

}  // namespace velmora::widgets
