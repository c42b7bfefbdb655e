// The application object: the data manager holding the model being edited, the file it came
// from, and the entity last focused in an editor grid.
#pragma once

#include <QString>

#include "app/kinds/kind_access.h"
#include "platform/files/open_model_lock.h"

namespace velmora::app {

class TModelApplication {
public:
    // Creates an empty data manager.
    TModelApplication();

    // Reads the model file into DataManager through the storage component.
    void LoadFromFile(const QString& path);
    // Writes DataManager to the file, replacing it.
    void SaveToFile(const QString& path);
    // Writes a copy to the file without counting the model as saved (a recovery copy).
    void WriteCopy(const QString& path) const;
    // Sets FileName, records the path in the recent files and takes the file's open lock.
    void SetFileName(const QString& path);
    // Whether this object holds the open lock of the model file at path.
    bool HoldsOpenLock(const QString& path) const;

    // Whether the model differs from what it held when it was made, opened or last saved;
    // writes the model to memory to compare (the cost of a save to memory).
    bool IsModified() const;
    // What the model holds now counts as saved; or, for a model restored from a recovery
    // copy, as never saved.
    void MarkSaved();
    void MarkUnsaved();

    // Records the focused entity, its kind and identifier together.
    void SetCurrent(Entity entity, LONG type, const QString& id);
    void ClearCurrent();

    ComPtr<ITabulonManager> DataManager;
    // A counted reference: the entity stays valid even after its list lets it go.
    Entity CurrentObject;
    LONG CurrentType = -1;
    QString CurrentID;
    QString FileName;
    // Tells other Velmora processes that FileName is open here, while this object lives.
    velmora::files::OpenModelLock OpenLock;

private:
    QByteArray saved_fingerprint_;
};

}  // namespace velmora::app
