// Reference lookups of the entity editor form: properties that store the key of an entity of
// one of the data manager's top-level lists are shown and picked by that entity's name, in
// a lookup column of the grid and through a label with a drop-down list in the edit and
// filter panes. What is stored, and what the filter compares, is always the key.
#include <QTimer>

#include "app/command_guard.h"
#include "app/kinds/top_lists.h"
#include "editors/entity_form.h"
#include "editors/pane_columns.h"

namespace velmora::editors {

using velmora::app::guarded;
using velmora::app::kind_access;
using velmora::app::PropertyAccess;
using velmora::widgets::PaneLookup;

namespace {

// Each call finds the accessor by name on the referenced kind, so a binding stores only names and
// resolves them when it is used.
const PropertyAccess& referenced_property(const LookupProperty& def, const QString& name) {
    return kind_access(def.referenced).property(name);
}

// Keys compare as text: texts exactly, letter case included; integers by their digits.
QString key_text(const QVariant& value) { return value.toString(); }

// An empty text or a zero: the property refers to nothing yet.
bool refers_to_nothing(const QVariant& value) {
    // A zero counts as nothing only when the variant holds an Int. For example, QVariant(0) refers
    // to nothing, but a zero of type LongLong gives the text "0" and counts as a key.
    return !value.isValid() || value.toString().isEmpty() || (value.typeId() == QMetaType::Int && value.toInt() == 0);
}

// This scans the pane row by row and matches the property name exactly, case included. It gives
// nullptr when no row carries that name.
GridRow* pane_row(const TreeListGrid* pane, int name_column, const QString& property) {
    for (int i = 0; i < pane->row_count(); ++i)
        if (pane->row(i)->cell(name_column).toString() == property) return pane->row(i);
    return nullptr;
}

}  // namespace

// For each lookup property, a text column is added with the raw column's width and moved to its
// place, and the raw column is hidden. The grid then shows names while the key stays in the hidden
// column. This must run before CreateOverlays and FillLookups, which use the bindings pushed here.
void TEntityForm::CreateLookupColumns() {
    for (const LookupProperty& def : kind_.lookups) {
        const int raw = lstView->column_by_name(velmora::app::column_name(kind_.kind, def.property));
        const int column = lstView->add_column(def.column, velmora::widgets::field_type::kWideString,
                                               lstView->columnWidth(raw), Qt::AlignLeft, false, true, def.caption);
        lstView->place_column_at(column, raw);
        lstView->setColumnHidden(raw, true);
        lookups_.push_back({&def, raw, column, nullptr, nullptr, {}, {}});
    }
    if (!lookups_.empty())
        connect(lstView, &TreeListGrid::choice_picked, this,
                guarded([this](GridRow* row, int column, int index) { lstViewChoicePicked(row, column, index); }));
}

// The lambdas capture the index i and read lookups_[i] when they run, because a reference into the
// vector would not survive the vector's growth. The pane rows must already exist here, since each
// overlay is bound to the row found by property name.
void TEntityForm::CreateOverlays() {
    for (std::size_t i = 0; i < lookups_.size(); ++i) {
        LookupBinding& b = lookups_[i];
        b.edit = new PaneLookup(lstEdit, pane_row(lstEdit, kEditPropertyName, b.def->property), kEditValue);
        b.filter = new PaneLookup(lstFilter, pane_row(lstFilter, kFilterName, b.def->property), kFilterValue);
        b.edit->setObjectName(QStringLiteral("lblEdit") + b.def->property);
        b.filter->setObjectName(QStringLiteral("lblFilter") + b.def->property);
        // The value is picked from the list, never typed.
        b.edit->row()->set_cell_read_only(kEditValue, true);
        b.filter->row()->set_cell_read_only(kFilterValue, true);
        connect(b.edit, &PaneLookup::clicked, this,
                guarded([this, i] { ShowLookupCombo(lookups_[i], lookups_[i].edit, kEditValue); }));
        connect(b.filter, &PaneLookup::clicked, this,
                guarded([this, i] { ShowLookupCombo(lookups_[i], lookups_[i].filter, kFilterValue); }));
        connect(b.edit, &PaneLookup::picked, this, guarded([this, i](int index) { EditLookupPicked(lookups_[i], index); }));
        connect(b.filter, &PaneLookup::picked, this,
                guarded([this, i](int index) { FilterLookupPicked(lookups_[i], index); }));
    }
}

// Unlike pane_row, this compares names without regard to case. It returns the first binding that
// matches, or nullptr when the property has no lookup.
PaneLookup* TEntityForm::edit_lookup(const QString& property) const {
    for (const LookupBinding& b : lookups_)
        if (b.def->property.compare(property, Qt::CaseInsensitive) == 0) return b.edit;
    return nullptr;
}

PaneLookup* TEntityForm::filter_lookup(const QString& property) const {
    for (const LookupBinding& b : lookups_)
        if (b.def->property.compare(property, Qt::CaseInsensitive) == 0) return b.filter;
    return nullptr;
}

// Each binding's choices and choice_by_key are rebuilt from the referenced top-level list. Null
// entities are skipped, so the position of a name in names is always its index in choices, and the
// index a combo or the grid reports picks the right entity. For example, keys A, B, A give
// choice_by_key {A:0, B:1} and three names, so picking index 2 stores A, which later shows entity
// 0's name.
void TEntityForm::FillLookups() {
    if (!ModelApplication) return;
    for (LookupBinding& b : lookups_) {
        const auto& access = kind_access(b.def->referenced);
        const PropertyAccess& key = referenced_property(*b.def, b.def->key);
        const PropertyAccess& shown = referenced_property(*b.def, b.def->shown);
        const EntityList list = velmora::app::top_level_list(ModelApplication->DataManager.get(), b.def->referenced);
        b.choices.clear();
        b.choice_by_key.clear();
        QStringList names;
        for (LONG i = 0, n = access.count(list.get()); i < n; ++i) {
            Entity entity = access.item(list.get(), i);
            if (!entity) continue;
            // The first entity in list order with a key is the one that key finds.
            const QString k = key_text(key.read(entity.get()));
            if (!b.choice_by_key.contains(k)) b.choice_by_key.insert(k, static_cast<int>(b.choices.size()));
            names.append(shown.read(entity.get()).toString());
            b.choices.push_back(std::move(entity));
        }
        lstView->set_column_choices(b.lookup_column, names);
        b.edit->set_items(names);
        b.filter->set_items(names);
    }
    // With no lookups there are no lookup cells, so the rows are not walked.
    if (lookups_.empty()) return;
    // Every row is resolved between begin_update and end_update, so the grid redraws once rather
    // than per cell.
    lstView->begin_update();
    for (int i = 0; i < lstView->row_count(); ++i) ResolveLookupCells(lstView->row(i));
    lstView->end_update();
}

// The key in the hidden raw column becomes the shown name, read from the entity at the time of the
// call. A key that is unknown, or that refers to nothing, empties the lookup cell.
void TEntityForm::ResolveLookupCells(GridRow* row) const {
    for (const LookupBinding& b : lookups_) {
        const auto found = b.choice_by_key.constFind(key_text(row->cell(b.raw_column)));
        if (found == b.choice_by_key.cend()) {
            row->set_cell(b.lookup_column, QVariant());
            continue;
        }
        const Entity& entity = b.choices[static_cast<std::size_t>(*found)];
        row->set_cell(b.lookup_column, referenced_property(*b.def, b.def->shown).read(entity.get()));
    }
}

// Only the binding owning the picked column acts. An index outside choices, such as -1, is
// ignored.
void TEntityForm::lstViewChoicePicked(GridRow* row, int column, int index) {
    for (const LookupBinding& b : lookups_) {
        if (b.lookup_column != column || index < 0 || static_cast<std::size_t>(index) >= b.choices.size()) continue;
        // The grid's commit that follows writes the row, and with it this key, into the entity.
        row->set_cell(b.raw_column, referenced_property(*b.def, b.def->key).read(b.choices[static_cast<std::size_t>(index)].get()));
    }
}

// The combo opens on the entity the pane row's current key finds, or on no entry (-1) when the key
// is unknown.
void TEntityForm::ShowLookupCombo(const LookupBinding& lookup, PaneLookup* pane_lookup, int value_column) {
    const auto found = lookup.choice_by_key.constFind(key_text(pane_lookup->row()->cell(value_column)));
    pane_lookup->show_combo(found == lookup.choice_by_key.cend() ? -1 : *found);
}

// The label shows the name while the pane cell keeps the key. For a focused grid row, finish_edit
// runs before the two cells are set, so the grid's open editor cannot write over them afterwards.
void TEntityForm::EditLookupPicked(const LookupBinding& lookup, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= lookup.choices.size()) return;
    const Entity& entity = lookup.choices[static_cast<std::size_t>(index)];
    const QVariant key = referenced_property(*lookup.def, lookup.def->key).read(entity.get());
    const QVariant name = referenced_property(*lookup.def, lookup.def->shown).read(entity.get());
    lookup.edit->set_text(name.toString());
    lookup.edit->row()->set_cell(kEditValue, key);
    if (GridRow* focused = lstView->focused_row()) {
        lstView->finish_edit();
        focused->set_cell(lookup.raw_column, key);
        focused->set_cell(lookup.lookup_column, name);
        // The entity takes the pick at once.
        SaveFocusedRow();
    }
    // The label is placed again over its row after its text has changed.
    lookup.edit->place();
}

// An index outside choices leaves the filter condition unchanged.
void TEntityForm::FilterLookupPicked(const LookupBinding& lookup, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= lookup.choices.size()) return;
    const Entity& entity = lookup.choices[static_cast<std::size_t>(index)];
    lookup.filter->set_text(referenced_property(*lookup.def, lookup.def->shown).read(entity.get()).toString());
    // The condition compares the key; it takes effect at the next filter pane edit or "过滤".
    lookup.filter->row()->set_cell(kFilterValue, referenced_property(*lookup.def, lookup.def->key).read(entity.get()));
    lookup.filter->place();
}

// The referenced list is searched directly for the first entity with the pane's key, the same one
// FillLookups maps that key to. If no entity has the key, an empty or zero value clears the label;
// any other value shows its own key text, with set_text's second argument true.
void TEntityForm::LoadEditPaneLookups() {
    if (!ModelApplication) return;
    for (const LookupBinding& b : lookups_) {
        const QVariant value = b.edit->row()->cell(kEditValue);
        const auto& access = kind_access(b.def->referenced);
        const PropertyAccess& key = referenced_property(*b.def, b.def->key);
        const EntityList list = velmora::app::top_level_list(ModelApplication->DataManager.get(), b.def->referenced);
        Entity found;
        for (LONG i = 0, n = access.count(list.get()); i < n && !found; ++i) {
            Entity entity = access.item(list.get(), i);
            if (entity && key_text(key.read(entity.get())) == key_text(value)) found = std::move(entity);
        }
        if (found)
            b.edit->set_text(referenced_property(*b.def, b.def->shown).read(found.get()).toString());
        else if (refers_to_nothing(value))
            b.edit->set_text(QString());
        else
            b.edit->set_text(value.toString(), true);
    }
}

// Both overlays of each binding are put back over their rows.
void TEntityForm::PlaceOverlays() {
    for (const LookupBinding& b : lookups_) {
        b.edit->place();
        b.filter->place();
    }
}

// A row can carry an edit overlay, a filter overlay or neither. Each match schedules its own combo
// through a zero-delay timer, and the index captured in each lambda picks the binding again when
// the timer fires.
void TEntityForm::OpenPaneLookupOfRow(GridRow* row) {
    for (std::size_t i = 0; i < lookups_.size(); ++i) {
        const LookupBinding& b = lookups_[i];
        // Opened once the view has finished starting its (refused) edit.
        if (b.edit->row() == row)
            QTimer::singleShot(0, this, guarded([this, i] { ShowLookupCombo(lookups_[i], lookups_[i].edit, kEditValue); }));
        if (b.filter->row() == row)
            QTimer::singleShot(0, this,
                               guarded([this, i] { ShowLookupCombo(lookups_[i], lookups_[i].filter, kFilterValue); }));
    }
}

}  // namespace velmora::editors
