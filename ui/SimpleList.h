#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/FieldCodec.h"
#include "ui/ListObject.h"

namespace arena {

/// A list that builds one row per element of a collection. The row template (`ListItemPrefab`,
/// an object carrying a SimpleListItem) and the optional delimiter template
/// (`ListDelimiterPrefab`) are normally hidden children of the list's object; the list hides
/// both when created. Rows and delimiters are copies of them made under the list's object, in
/// the collection's order, a delimiter between every two rows; they live until Data changes.
///
/// Writing the same collection object again changes nothing, even when its contents changed;
/// another collection clears the list (rows and delimiters are destroyed at the end of the
/// frame, as every destroy is) and builds it anew. A null collection builds nothing. `_data`
/// given in the template is a list of texts, built as the list's first collection when it is
/// created. A row template without a SimpleListItem is an error naming the list.
class SimpleList : public engine::Behaviour {
public:
    const char* TypeName() const override { return "SimpleList"; }

    engine::Handle<engine::GameObject> ListItemPrefab;
    engine::Handle<engine::GameObject> ListDelimiterPrefab;

    const std::shared_ptr<ListCollection>& Data() const { return _data; }
    void set_Data(std::shared_ptr<ListCollection> value);

    template <class V>
    void Reflect(V& v) {
        v("ListItemPrefab", ListItemPrefab);
        v("ListDelimiterPrefab", ListDelimiterPrefab);
        v("_data", _templateData);
    }

protected:
    void Awake() override;

private:
    void Clear();
    void Build();
    bool IsTemplate(const engine::GameObject* object) const;

    std::shared_ptr<ListCollection> _data;
    std::vector<std::string> _templateData;
};

}  // namespace arena
