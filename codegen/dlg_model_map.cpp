/*
 * A modal dialog that takes an output folder and runs a strategy group's generation into it,
 * showing the run's log. The constructor lays out one row of label, path edit, browse button and
 * map button above a read-only log spanning all four columns, and connects both buttons through
 * guarded handlers. Execute builds the dialog on the stack and blocks in exec until it closes.
 * Each map click clears the log and hands the typed folder, the application's data manager and the
 * group to run_generation.
 */
#include "codegen/dlg_model_map.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/command_guard.h"
#include "app/dialogs/select_directory.h"
#include "codegen/generation_run.h"

namespace velmora::codegen {

TDlgModelMap::TDlgModelMap(velmora::app::TModelApplication& application, velmora::app::Entity group, QWidget* parent)
    : QDialog(parent), application_(application), group_(std::move(group)) {
    setObjectName(QStringLiteral("TDlgModelMap"));
    setWindowTitle(tr("模型映射"));
    lbl1 = new QLabel(tr("映射路径："), this);
    edtPath = new QLineEdit(this);
    edtPath->setObjectName(QStringLiteral("edtPath"));
    btn1 = new QPushButton(QStringLiteral("..."), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setFixedWidth(28);
    btnOK = new QPushButton(tr("映射"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    lbl2 = new QLabel(tr("映射日志"), this);
    mmoLog = new QPlainTextEdit(this);
    mmoLog->setObjectName(QStringLiteral("mmoLog"));
    mmoLog->setReadOnly(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(lbl1, 0, 0);
    layout->addWidget(edtPath, 0, 1);
    layout->addWidget(btn1, 0, 2);
    layout->addWidget(btnOK, 0, 3);
    layout->addWidget(lbl2, 1, 0, 1, 4);
    layout->addWidget(mmoLog, 2, 0, 1, 4);
    resize(560, 380);
    connect(btn1, &QPushButton::clicked, this, velmora::app::guarded([this] { btn1Click(); }));
    connect(btnOK, &QPushButton::clicked, this, velmora::app::guarded([this] { btnOKClick(); }));
}

void TDlgModelMap::Execute(velmora::app::TModelApplication& application, const velmora::app::Entity& group,
                           QWidget* parent) {
    TDlgModelMap dialog(application, group, parent);
    dialog.exec();
}

void TDlgModelMap::btn1Click() {
    QString folder;
    // The edit only changes when SelectDirectory reports a choice, so cancelling keeps whatever
    // path was typed.
    if (velmora::app::SelectDirectory(tr("请选择映射路径"), QString(), folder, this))
        edtPath->setText(folder);
}

void TDlgModelMap::btnOKClick() {
    mmoLog->clear();
    // The group entity is cast to ISysStrategyGrp, so it must hold a strategy group. The returned
    // RunOutcome is not used; a missing folder shows only as its log line.
    run_generation(application_.DataManager.get(), static_cast<ISysStrategyGrp*>(group_.get()),
                   edtPath->text().toStdU16String(), [this](std::u16string_view line) {
                       // Lines are appended one by one as the run produces them, converted from
                       // UTF-16 with their exact length.
                       mmoLog->appendPlainText(QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size())));
                   });
}

}  // namespace velmora::codegen
