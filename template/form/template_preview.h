// What the template being edited produces: rendered by the mapping engine against the model,
// map rule and (for a strategy with "*" in its path) object of a strategy that uses it,
// refreshed after a short pause in typing. An engine error is shown at its line and column in
// the editor instead.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include "app/kinds/kind_access.h"
#include "components/mapengine/mapengine.h"

class QsciScintilla;

namespace velmora::app {
class TModelApplication;
}

namespace velmora::template_editor {

using velmora::app::Entity;

class TemplatePreview : public QWidget {
    Q_OBJECT
public:
    TemplatePreview(QsciScintilla& editor, QWidget* parent = nullptr);

    // The template edited and the application holding its strategies; fills the choices.
    void Bind(const Entity& sys_template, velmora::app::TModelApplication* application);
    // Renders now the text the editor holds (lines joined with CR LF).
    void Refresh(const QString& template_text);
    // The rendering alone: the output, or the engine's error, or why there is none.
    struct Rendering {
        bool rendered = false;
        QString output, error, message, prepared;
    };
    Rendering Render(const QString& template_text);
    // Renders after the typing pause.
    void RefreshSoon(const QString& template_text);

    QComboBox* cbbStrategy = nullptr;
    QComboBox* cbbObject = nullptr;
    QPlainTextEdit* memResult = nullptr;
    QLabel* lblMessage = nullptr;
    // The line an error marks in the editor, or -1.
    int ErrorLine() const { return error_line_; }

    static constexpr int kPauseMs = 300;

private:
    void FillObjects();
    void ShowError(const QString& error, const QString& original, const QString& prepared);
    void ClearError();

    QsciScintilla& editor_;
    velmora::com::ComPtr<IModelMap> engine_;
    Entity template_;
    velmora::app::TModelApplication* application_ = nullptr;
    std::vector<Entity> strategies_;
    QTimer pause_;
    QString pending_text_;
    int error_line_ = -1;
};

}  // namespace velmora::template_editor
