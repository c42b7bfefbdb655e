// Test support for the program's side of the data store: entities made, read and written
// through the kinds' program-side access, by property name.
#pragma once

#include <stdexcept>
#include <string>

#include "app/kinds/kind_access.h"
#include "app/model_application.h"
#include "tests/support/component_test.h"

namespace velmora::testing {

using velmora::app::Entity;
using velmora::app::EntityList;
using velmora::app::kind_access;

class EntityTest : public ComponentTest {
protected:
    // A property by name; a name the kind does not have is an error, never a wild index.
    static const velmora::app::PropertyAccess& property(TObjectType kind, const char* name) {
        const auto& k = kind_access(kind);
        const int i = k.property_index(QString::fromLatin1(name));
        if (i < 0) throw std::invalid_argument(std::string("no property ") + name + " in " + k.name().toStdString());
        return k.properties()[static_cast<std::size_t>(i)];
    }
    static QVariant get(const Entity& e, TObjectType kind, const char* name) { return property(kind, name).read(e.get()); }
    static void set(const Entity& e, TObjectType kind, const char* name, const QVariant& value) {
        property(kind, name).write(e.get(), value);
    }
    // A new entity at the end of the list with identifier id and the given name property.
    static Entity add(const EntityList& list, TObjectType kind, const QString& id, const char* name_property = nullptr,
                      const QString& name = {}) {
        Entity e = kind_access(kind).add_new(list.get());
        set(e, kind, kind_access(kind).identifier().name.toLatin1().constData(), id);
        if (name_property) set(e, kind, name_property, name);
        return e;
    }
    static EntityList models(velmora::app::TModelApplication& app) {
        ComPtr<ISysModelList> list;
        velmora::com::check(app.DataManager->get_SysModelList(list.out()));
        return EntityList(list.get());
    }

};

}  // namespace velmora::testing
