/*
 * Builds the dialog's widgets in code and runs one import per press of its execute button. A fresh
 * TReserveEngineer gets the connection string the user edits and the schemas typed in edtSchemas,
 * then imports into the model the dialog was made for. The outcome is shown through the
 * application's user dialogs, and only a successful import closes the dialog.
 */
#include "reverse/reverse_engineer_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/com_text.h"
#include "app/command_guard.h"
#include "app/user_dialogs.h"
#include "platform/com/error.h"
#include "reverse/db_access.h"

namespace velmora::reverse {

TDlgReserveEngineer::TDlgReserveEngineer(velmora::app::Entity model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("TDlgReserveEngineer"));
    setWindowTitle(tr("逆向工程"));
    velmora::com::Bstr name;
    // check throws when the model cannot give its name, so the dialog is never built without one.
    velmora::com::check(static_cast<ISysModel*>(model_.get())->get_SysModelName(name.out()));
    lblModel = new QLabel(tr("导入到模型: %1").arg(velmora::app::to_qstring(name)), this);
    lblModel->setObjectName(QStringLiteral("lblModel"));
    // Plain text, so a model name is shown as typed and never read as markup.
    lblModel->setTextFormat(Qt::PlainText);
    rgOption = new QGroupBox(tr("选项"), this);
    rbFromDatabase = new QRadioButton(tr("从数据库反向导入"), rgOption);
    rbFromDatabase->setChecked(true);
    auto* options = new QVBoxLayout(rgOption);
    options->addWidget(rbFromDatabase);
    lblSchemas = new QLabel(tr("只导入这些模式(用逗号分隔,留空则导入全部):"), rgOption);
    edtSchemas = new QLineEdit(rgOption);
    edtSchemas->setObjectName(QStringLiteral("edtSchemas"));
    lblSchemas->setBuddy(edtSchemas);
    options->addWidget(lblSchemas);
    options->addWidget(edtSchemas);
    auto* buttons = new QDialogButtonBox(this);
    btnExec = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    btnExec->setObjectName(QStringLiteral("btnExec"));
    btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblModel);
    layout->addWidget(rgOption);
    layout->addWidget(buttons);
    // The dialog keeps its natural size but is at least 300 pixels wide, and it cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    connect(btnExec, &QPushButton::clicked, this, velmora::app::guarded([this] { btnExecClick(); }));
}

void TDlgReserveEngineer::Execute(const velmora::app::Entity& model, QWidget* parent) {
    TDlgReserveEngineer dialog(model, parent);
    dialog.exec();
}

std::vector<std::u16string> TDlgReserveEngineer::SchemasGiven() const {
    std::vector<std::u16string> schemas;
    // Empty and blank parts are dropped and names are trimmed: " a, ,b," gives a and b; duplicates
    // stay.
    for (const QString& part : edtSchemas->text().split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const QString name = part.trimmed(); !name.isEmpty()) schemas.push_back(name.toStdU16String());
    return schemas;
}

void TDlgReserveEngineer::btnExecClick() {
    auto& dialogs = velmora::app::user_dialogs();
    // A new engineer on each click starts with an empty connection string, so every import asks
    // for a connection from scratch; cancelling the editor leaves the dialog as it was.
    TReserveEngineer engineer;
    QString connection = QString::fromStdU16String(engineer.ConnectionString);
    if (!dialogs.edit_connection_string(this, connection)) return;
    engineer.ConnectionString = connection.toStdU16String();
    engineer.Schemas = SchemasGiven();
    const QString caption = tr("提示");
    if (engineer.ImportSchema(static_cast<ISysModel*>(model_.get()))) {
        const auto& added = engineer.Imported;
        QString report = tr("反向导入成功!") + QLatin1Char('\n') +
                         tr("导入了 %1 个对象、%2 个属性和 %3 个外键。").arg(added.objects).arg(added.properties).arg(added.foreigns);
        // Only the first failure text is shown, after the count of all of them.
        if (!engineer.QueryFailures.empty())
            report += QLatin1Char('\n') + tr("%1 个查询失败,相应的表缺少列或外键:").arg(engineer.QueryFailures.size()) +
                      QLatin1Char('\n') + QString::fromStdU16String(engineer.QueryFailures.front());
        dialogs.show_information(this, report, caption);
        accept();
    } else {
        dialogs.show_error(this, tr("反向导入失败!"), caption,
                           QString::fromStdU16String(engineer.LastError));
    }
}

}  // namespace velmora::reverse
