// The template editor on large texts, each figure beside a peer measured in the same run:
// - a 2 MB template of 40,000 lines opened (EditTemplate) and painted once, beside Qt's own
//   QPlainTextEdit given the same text and painted (goal: 300 ms);
// - one keystroke with its write-back of the whole text into the template, beside reading the
//   editor's text alone (goal: 5 ms);
// - a preview refresh of the example's C# template against a model of 2,000 objects, beside the
//   mapping engine's run alone on the same prepared text (goal: 100 ms).
// Prints medians and ratios.
#include <cstdio>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include "app/identifiers.h"
#include "app/kinds/top_lists.h"
#include "app/model_application.h"
#include "bench/median_time.h"
#include "components/shipped/shipped_servers.h"
#include "template/form/template_preview.h"
#include "template/form/tte_form.h"

namespace {

using velmora::app::Entity;
using velmora::app::kind_access;
using velmora::template_editor::TTEForm;

void put(const Entity& e, TObjectType kind, const char* name, const QVariant& v) {
    kind_access(kind).property(QLatin1String(name)).write(e.get(), v);
}
QString read(const Entity& e, TObjectType kind, const char* name) {
    return kind_access(kind).property(QLatin1String(name)).read(e.get()).toString();
}

// 40,000 lines of template text, some 2 MB.
QString large_template() {
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("    public {{ p.type }} {{ p.PropertyName }}%1 { get; set; }")
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .left(48) +
                QStringLiteral("\r\n");
    return text;
}

Entity first_named(velmora::app::TModelApplication& app, TObjectType kind, const char* property, const QString& value) {
    const auto list = velmora::app::top_level_list(app.DataManager.get(), kind);
    for (LONG i = 0, n = kind_access(kind).count(list.get()); i < n; ++i)
        if (Entity e = kind_access(kind).item(list.get(), i); read(e, kind, property) == value) return e;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    velmora::components::register_shipped_servers(QCoreApplication::applicationDirPath().toStdString());
    const QString example = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/velmora/Example.vmd");
    velmora::app::TModelApplication app;
    app.LoadFromFile(example);

    // Open and first paint.
    const QString text = large_template();
    const Entity big = kind_access(dot_SysTemplate).add_new(velmora::app::top_level_list(app.DataManager.get(), dot_SysTemplate).get());
    put(big, dot_SysTemplate, "Template", text);
    TTEForm form;
    form.resize(1200, 800);
    form.show();
    const double open_ms = velmora::bench::time_ms(5, [&] {
        form.EditTemplate(big, &app);
        form.SynEditor1->viewport()->grab();
    });
    QPlainTextEdit plain;
    plain.resize(1200, 800);
    plain.show();
    const double plain_ms = velmora::bench::time_ms(5, [&] {
        plain.setPlainText(text);
        plain.viewport()->grab();
    });

    // A keystroke and its write-back.
    form.SynEditor1->setFocus();
    form.SynEditor1->setCursorPosition(20000, 10);
    const double key_ms = velmora::bench::time_ms(51, [&] { QTest::keyClick(form.SynEditor1, Qt::Key_X); });
    const double read_ms = velmora::bench::time_ms(51, [&] { (void)form.TemplateText(); });
    const bool stored = read(big, dot_SysTemplate, "Template") == form.TemplateText();

    // The preview of the C# template against 2,000 objects.
    const Entity model = first_named(app, dot_SysModel, "SysModelName", QStringLiteral("OrderManagement"));
    const auto objects = kind_access(dot_SysModel).child_list(model.get(), dot_SysObject);
    for (int i = 0; kind_access(dot_SysObject).count(objects.get()) < 2000; ++i) {
        const Entity o = kind_access(dot_SysObject).add_new(objects.get());
        kind_access(dot_SysObject).identifier().write(o.get(), velmora::app::NewGuidText());
        put(o, dot_SysObject, "ObjectName", QStringLiteral("Table%1").arg(i));
        put(o, dot_SysObject, "SysModelID", kind_access(dot_SysModel).identifier_of(model.get()));
    }
    const Entity csharp = first_named(app, dot_SysTemplate, "Name", QStringLiteral("C# 实体类"));
    double preview_ms = -1, engine_ms = -1;
    if (csharp) {
        form.EditTemplate(csharp, &app);
        form.SetPreviewShown(true);
        auto* preview = form.Preview();
        const QString template_text = form.TemplateText();
        preview_ms = velmora::bench::time_ms(21, [&] { preview->Refresh(template_text); });
        if (!preview->lblMessage->text().isEmpty()) std::fprintf(stderr, "preview: %s\n", qPrintable(preview->lblMessage->text()));
        engine_ms = velmora::bench::time_ms(21, [&] { (void)preview->Render(template_text); });
    }

    std::printf("%-58s %10s %12s %8s %8s\n", "template editor", "velmora", "peer", "ratio", "goal");
    std::printf("%-58s %8.1fms %10.1fms %7.2fx %8s\n", "open 2 MB / 40,000 lines + paint (peer: QPlainTextEdit)", open_ms, plain_ms,
                open_ms / plain_ms, "300 ms");
    std::printf("%-58s %8.2fms %10.2fms %7.2fx %8s\n", "keystroke + write-back (peer: reading the text)", key_ms, read_ms,
                key_ms / read_ms, "5 ms");
    if (preview_ms >= 0)
        std::printf("%-58s %8.1fms %10.1fms %7.2fx %8s\n", "preview C# template, 2,000 objects (peer: rendering alone)", preview_ms,
                    engine_ms, preview_ms / engine_ms, "100 ms");
    if (!stored) std::fputs("the template does not hold the editor's text\n", stderr);
    return stored ? 0 : 1;
}
