/*
 * Writes the program's static HTML help: write_help creates the help folder, then writes an index,
 * one page per editor kind and one page per Markdown reference document. Editor pages are
 * assembled from each kind's form description (purpose, child editors, lookups) and its visible
 * grid columns, so they follow the editors themselves. Reference pages are read from docs_dir and
 * converted by markdown_to_html. Every page goes through page() for the shared frame and write()
 * for saving, and any failure throws std::runtime_error.
 */
#include "tools/datagen/help_pages.h"

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "app/kinds/form_kinds.h"
#include "app/kinds/grid_columns.h"
#include "app/kinds/kind_access.h"
#include "platform/vocabulary/field_types.h"

namespace velmora::datagen {

namespace {

const char* kStyle =
    "<style>body{font-family:sans-serif;max-width:60em;margin:2em auto;line-height:1.5}"
    "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:.2em .6em;text-align:left}"
    "pre{background:#f4f4f4;padding:.6em;overflow:auto}code{background:#f4f4f4}</style>";

// The title is HTML-escaped and fills both %1 slots, while body is inserted as given, so callers
// must pass ready HTML. The three-argument arg() substitutes in one pass, so a '%' sequence inside
// body is not expanded again.
QString page(const QString& title, const QString& body) {
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh\"><head><meta charset=\"utf-8\"><title>%1</title>%2</head>"
                          "<body>\n<h1>%1</h1>\n%3<p><a href=\"index.html\">Velmora 帮助</a></p>\n</body></html>\n")
        .arg(title.toHtmlEscaped(), QString::fromLatin1(kStyle), body);
}

// QSaveFile writes to a temporary file and commit() renames it, so an existing page is replaced
// only after every byte is written; a failed open, a short write or a failed commit throws.
void write(const QString& path, const QString& text) {
    QSaveFile f(path);
    const QByteArray bytes = text.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// What each kind is, in a sentence.
QString purpose(TObjectType kind) { return velmora::app::form_kind(kind).purpose; }

// Builds the general editing instructions, then one bullet per child editor and per lookup, each
// linking to that kind's page, then a table of the visible grid columns.
QString kind_page(TObjectType kind) {
    const auto& form = velmora::app::form_kind(kind);
    QString body = QStringLiteral("<p>") + purpose(kind) + QStringLiteral("</p>\n");
    body += QString::fromUtf16(
        u"<h2>使用编辑器</h2>\n<ul>\n"
        u"<li>表格中每行是一个实体。双击单元格、按 F2 或直接输入即可编辑；按回车或离开单元格时保存到模型，"
        u"按 Esc 放弃修改、恢复原值。文本单元格右侧的“...”按钮打开多行文本编辑框。</li>\n"
        u"<li>表格上方的路径（如“OrderManagement › Order › 属性”）说明当前列表属于哪个上级；"
        u"点击其中的名称回到那一层，并选中该行。</li>\n"
        u"<li>“添加”（Ins）在末尾新增一行并分配新的标识；“删除”（Del）询问后删除所有选中的行（可用 Ctrl、Shift 多选）。</li>\n"
        u"<li>“编辑”打开右侧的编辑面板，逐项修改当前行；“刷新”（F5）按列表的过滤和排序条件重新载入。</li>\n"
        u"<li>“复制”（Ctrl+Alt+C）、“复制(包括子项)”（Ctrl+Alt+B）、“剪切”（Ctrl+Alt+X）、“粘贴”（Ctrl+Alt+V）"
        u"通过剪贴板在模型之间或程序之间移动实体；“导入”（Ctrl+Alt+I）和“导出”（Ctrl+Alt+E）使用扩展名为 ");
    // The import and export file extension is the form's own name.
    body += form.name + QString::fromUtf16(u" 的文件。</li>\n<li>“过滤”和“排序”在右侧面板中设置条件。</li>\n");
    for (const auto& c : form.children)
        body += QString::fromUtf16(u"<li>“") + c.caption + QString::fromUtf16(u"”打开当前行的") +
                QStringLiteral("<a href=\"%1.html\">%2</a>").arg(velmora::app::kind_access(c.child).name(), c.caption) +
                QString::fromUtf16(u"编辑器，“关闭”回到本编辑器。</li>\n");
    for (const auto& l : form.lookups)
        body += QString::fromUtf16(u"<li>“") + l.caption + QString::fromUtf16(u"”列显示所引用的") +
                QStringLiteral("<a href=\"%1.html\">%1</a>").arg(velmora::app::kind_access(l.referenced).name()) +
                QString::fromUtf16(u"的名称，在下拉列表中选择；模型中保存的是它的 <code>") + l.key +
                QString::fromUtf16(u"</code>。找不到所引用的实体时单元格为空，编辑面板显示原值并注明“未找到”。</li>\n");
    body += QString::fromUtf16(u"<li>“帮助”（F1）打开本页。</li>\n</ul>\n<h2>列</h2>\n<table>\n<tr><th>列标题</th><th>属性</th><th>类型</th></tr>\n");
    for (const auto& c : velmora::app::grid_columns(kind)) {
        if (!c.visible) continue;
        namespace code = velmora::field_type;
        // Only integer, boolean and memo fields get their own label; every other field type is
        // shown as text.
        const char16_t* type = c.field_type == code::kInteger   ? u"整数"
                               : c.field_type == code::kBoolean ? u"是/否"
                               : c.field_type == code::kMemo    ? u"多行文本"
                                                                : u"文本";
        QString caption = c.caption;
        // A lookup on the same property replaces the column caption and shows its type as a
        // drop-down list; if several lookups match, the last one wins.
        for (const auto& l : form.lookups)
            if (l.property == c.property) {
                caption = l.caption;
                type = u"下拉列表";
            }
        body += QStringLiteral("<tr><td>%1</td><td><code>%2</code></td><td>%3</td></tr>\n")
                    .arg(caption.toHtmlEscaped(), c.property, QString::fromUtf16(type));
    }
    body += QStringLiteral("</table>\n");
    // The title keeps only the purpose text before the first full-width colon, so "A：B" gives "A";
    // with no colon, section() returns the whole purpose.
    return page(form.name + QStringLiteral(" — ") + purpose(kind).section(QString::fromUtf16(u"："), 0, 0), body);
}

// Pages made from the Markdown documents of the same name.
struct ReferencePage {
    const char* name;
    const char16_t* title;
};
// Each name is both the Markdown file stem read from docs_dir and the stem of the written page, so
// the index links and the written files always match.
constexpr ReferencePage kReferencePages[] = {
    {"template-language", u"模板语言参考"},
    {"database-connections", u"连接数据库"},
};

QString index_page() {
    QString body = QString::fromUtf16(
        u"<p>Velmora 用来设计数据模型，并用模板从模型生成源代码。</p>\n"
        u"<h2>开始</h2>\n<ol>\n"
        u"<li>“帮助 → 开始使用”打开示例模型 Example.vmd（订单管理：客户、订单、订单明细、商品、类别）。</li>\n"
        u"<li>左侧树选择“模型”，在表格中选中模型，用“对象”“关系”查看对象和外键，用“属性”查看对象的列。</li>\n"
        u"<li>选择“工程”，选中一个策略组，点“模型映射”，选择输出文件夹后点“映射”生成代码。"
        u"也可以在命令行运行 <code>velmora-cli generate Example.vmd --group 全部 --out 输出目录</code>。</li>\n"
        u"<li>“文件 → 保存”把模型写入 .vmd 文件。</li>\n</ol>\n<h2>编辑器</h2>\n<ul>\n");
    for (const auto* k : velmora::app::all_kinds())
        body += QStringLiteral("<li><a href=\"%1.html\">%1</a>: %2</li>\n").arg(k->name(), purpose(k->type()));
    body += QString::fromUtf16(u"</ul>\n<h2>参考</h2>\n<ul>\n");
    for (const ReferencePage& reference : kReferencePages)
        body += QStringLiteral("<li><a href=\"%1.html\">%2</a></li>\n")
                    .arg(QLatin1String(reference.name), QString::fromUtf16(reference.title));
    body += QStringLiteral("</ul>\n");
    return page(QString::fromUtf16(u"Velmora 帮助"), body);
}

}  // namespace

void write_help(const QString& out_dir, const QString& docs_dir) {
    const QDir dir(out_dir);
    // mkpath also succeeds when the folder already exists, so the help can be regenerated over an
    // earlier run.
    if (!QDir().mkpath(dir.absoluteFilePath(QStringLiteral("help")))) throw std::runtime_error("cannot make the help folder");
    write(dir.absoluteFilePath(QStringLiteral("help/index.html")), index_page());
    for (const auto* k : velmora::app::all_kinds())
        write(dir.absoluteFilePath(QStringLiteral("help/") + k->name() + QStringLiteral(".html")), kind_page(k->type()));
    for (const ReferencePage& reference : kReferencePages) {
        const QString source = QDir(docs_dir).absoluteFilePath(QLatin1String(reference.name) + QStringLiteral(".md"));
        QFile doc(source);
        if (!doc.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + source.toStdString());
        QString markdown = QString::fromUtf8(doc.readAll());
        // Drops everything up to and including the first newline; if there is none, indexOf gives
        // -1, and -1 + 1 = 0 removes nothing.
        markdown.remove(0, markdown.indexOf(QLatin1Char('\n')) + 1);  // the page has its own title
        write(dir.absoluteFilePath(QStringLiteral("help/") + QLatin1String(reference.name) + QStringLiteral(".html")),
              page(QString::fromUtf16(reference.title), markdown_to_html(markdown)));
    }
}

}  // namespace velmora::datagen
