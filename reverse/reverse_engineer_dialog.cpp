#include "reverse/reverse_engineer_dialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/command_guard.h"
#include "app/user_dialogs.h"
#include "reverse/db_access.h"

namespace velmora::reverse {

TDlgReserveEngineer::TDlgReserveEngineer(velmora::app::Entity model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("TDlgReserveEngineer"));
    setWindowTitle(QString::fromUtf16(u"逆向工程"));
    rgOption = new QGroupBox(QString::fromUtf16(u"选项"), this);
    rbFromDatabase = new QRadioButton(QString::fromUtf16(u"从数据库反向导入"), rgOption);
    rbFromDatabase->setChecked(true);
    auto* options = new QVBoxLayout(rgOption);
    options->addWidget(rbFromDatabase);
    btnExec = new QPushButton(QString::fromUtf16(u"确定"), this);
    btnExec->setObjectName(QStringLiteral("btnExec"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgOption);
    layout->addWidget(btnExec, 0, Qt::AlignRight);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    connect(btnExec, &QPushButton::clicked, this, velmora::app::guarded([this] { btnExecClick(); }));
}

void TDlgReserveEngineer::Execute(const velmora::app::Entity& model, QWidget* parent) {
    TDlgReserveEngineer dialog(model, parent);
    dialog.exec();
}

void TDlgReserveEngineer::btnExecClick() {
    auto& dialogs = velmora::app::user_dialogs();
    TReserveEngineer engineer;
    QString connection = QString::fromStdU16String(engineer.ConnectionString);
    if (!dialogs.edit_connection_string(this, connection)) return;
    engineer.ConnectionString = connection.toStdU16String();
    const QString caption = QString::fromUtf16(u"提示");
    if (engineer.ImportSchema(static_cast<ISysModel*>(model_.get()))) {
        dialogs.show_information(this, QString::fromUtf16(u"反向导入成功!"), caption);
    } else {
        dialogs.show_error(this, QString::fromUtf16(u"反向导入失败!"), caption,
                           QString::fromStdU16String(engineer.LastError));
    }
}

}  // namespace velmora::reverse
