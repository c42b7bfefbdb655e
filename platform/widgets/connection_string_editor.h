// The connection-string editor: an installed ODBC driver or a defined data source, fields for
// server, port, database, user and password, the whole string as text, and a test of the
// connection. The string shown as text has its password masked; the password lives only in
// its own field.
#pragma once

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora::widgets {

class ConnectionStringEditor : public QDialog {
    Q_OBJECT
public:
    explicit ConnectionStringEditor(const QString& seed, QWidget* parent = nullptr);

    // Shows the editor seeded with connection_string. True only when the user confirmed a
    // string that differs from the seed; connection_string then holds it.
    static bool edit(QWidget* parent, QString& connection_string);

    // The string the editor holds, password included.
    QString connection_string() const;
    // Opens a connection with the string and reports the outcome under the button.
    void test_connection();

    QComboBox* source = nullptr;  // drivers and data sources
    QLineEdit* server = nullptr;
    QLineEdit* port = nullptr;
    QLineEdit* database = nullptr;
    QLineEdit* user = nullptr;
    QLineEdit* password = nullptr;
    QLineEdit* text = nullptr;  // the whole string, password masked
    QPushButton* test = nullptr;
    QLabel* test_result = nullptr;
    QDialogButtonBox* buttons = nullptr;

private:
    using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;
    void field_edited(QLineEdit* field);
    void source_chosen();
    void text_edited();
    // The fields and the text from the pairs (show_fields leaves the text as it is).
    void show_pairs();
    void show_fields();

    Pairs pairs_;
    // The last password given, which the mask in the text stands for while it is edited.
    std::u16string password_;
};

}  // namespace velmora::widgets
