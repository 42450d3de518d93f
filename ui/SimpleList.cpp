/*
 * Builds rows from a collection by copying a template, with delimiters in between. Setting a
 * different collection clears the old copies, stores the new collection and builds from it; texts
 * from the template take the same path when the list is created.
 */
#include "ui/SimpleList.h"

#include <stdexcept>

#include "engine/object/Transform.h"
#include "engine/scene/ObjectCopy.h"
#include "ui/SimpleListItem.h"

namespace arena {

using namespace engine;

void SimpleList::Awake() {
    if (GameObject* row = ListItemPrefab.get()) row->SetActive(false);
    if (GameObject* delimiter = ListDelimiterPrefab.get()) delimiter->SetActive(false);
    if (!_templateData.empty()) {
        auto texts = std::make_shared<ListCollection>();
        // typeid ignores const, so a row can read these elements with As<std::string>().
        for (const std::string& text : _templateData)
            texts->emplace_back(std::make_shared<const std::string>(text));
        set_Data(std::move(texts));
    }
}

void SimpleList::set_Data(std::shared_ptr<ListCollection> value) {
    if (value == _data) return;
    Clear();
    _data = std::move(value);
    Build();
}

bool SimpleList::IsTemplate(const GameObject* object) const {
    return object == ListItemPrefab.get() || object == ListDelimiterPrefab.get();
}

void SimpleList::Clear() {
    const std::vector<Transform*>& children = transform()->children();
    // Counting down keeps the remaining indexes valid even if a child were to leave the list
    // during the walk.
    for (size_t i = children.size(); i-- > 0;) {
        GameObject* child = children[i]->gameObject();
        if (!IsTemplate(child)) Object::Destroy(child);
    }
}

void SimpleList::Build() {
    // Nothing to show means no template is needed; the errors below arise only for a collection
    // with elements, and before the first row is made.
    if (!_data || _data->empty()) return;
    GameObject* rowTemplate = ListItemPrefab.get();
    if (!rowTemplate)
        throw std::runtime_error("SimpleList on '" + gameObject()->name() +
                                 "': ListItemPrefab is not set");
    if (!rowTemplate->GetComponent<SimpleListItem>())
        throw std::runtime_error("SimpleList on '" + gameObject()->name() +
                                 "': the row template '" + rowTemplate->name() +
                                 "' has no SimpleListItem");
    GameObject* delimiter = ListDelimiterPrefab.get();
    // the collection may change while rows are built (a row's drawing may write Data): the
    // rows follow the one that was set
    const std::shared_ptr<ListCollection> data = _data;
    for (size_t i = 0; i < data->size(); ++i) {
        GameObject* row = Instantiate(*rowTemplate, transform());
        // The copy comes from a hidden template, so the row has its data before it is activated.
        row->GetComponent<SimpleListItem>()->SetData((*data)[i]);
        row->SetActive(true);
        // The last row gets no delimiter: three elements give row, delimiter, row, delimiter, row.
        if (delimiter && i + 1 < data->size())
            Instantiate(*delimiter, transform())->SetActive(true);
    }
}

}  // namespace arena
