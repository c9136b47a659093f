#include "Toolkit/Elements/ElementStore.h"

#include "Toolkit/Elements/Element.h"

#include <stdexcept>
#include <unordered_map>

namespace ViviruZI::Toolkit {
namespace {

struct Store {
    std::unordered_map<const Element*, std::unique_ptr<Element>> Elements;
    std::vector<Ref<>> Orphans;
    std::vector<Ref<>> Destroyed;
};

/// Never destroyed: handles in static storage may still ask about their elements while the program exits.
Store& TheStore()
{
    static auto* const store = new Store;
    return *store;
}

} // namespace

void AdoptElement(std::unique_ptr<Element> element)
{
    ElementStore::NoteOrphan(*element);
    const Element* key = element.get();
    TheStore().Elements.emplace(key, std::move(element));
}

void ThrowDeadElement()
{
    throw std::logic_error("A UI element was used through an empty handle or after its end");
}

void TakeOwnership(ElementLife& life)
{
    if (std::exchange(life.IsOwned, true))
        throw std::logic_error("A UI element can have only one owner");
}

void DestroyOwned(ElementLife& life)
{
    life.IsOwned = false;
    if (!life.IsDestroyed)
        life.Target->Destroy();
}

bool ElementStore::Holds(const Element& element)
{
    return TheStore().Elements.contains(&element);
}

void ElementStore::NoteOrphan(Element& element)
{
    TheStore().Orphans.emplace_back(&element);
}

void ElementStore::NoteDestroyed(Element& element)
{
    TheStore().Destroyed.emplace_back(&element);
}

void ElementStore::Collect()
{
    // Freeing an element frees its handlers, which may own further trees.
    auto& store = TheStore();
    while (!store.Orphans.empty() || !store.Destroyed.empty()) {
        for (const auto& orphan : std::exchange(store.Orphans, {}))
            if (orphan && !orphan->Parent() && !orphan->Life()->IsOwned)
                orphan->Destroy();
        for (const auto& destroyed : std::exchange(store.Destroyed, {}))
            const auto freed = store.Elements.extract(destroyed.Identity()->Target);
    }
}

} // namespace ViviruZI::Toolkit
