/*
 * Turns the displayed elements of every document into nested JSON, one object for each element, by
 * walking down from the roots. An element that is not displayed is left out with all that is below
 * it. A displayed one can still have "shown" false, when no sighting of it can be had.
 */
#include "Script/TreeDump.h"

#include "Core/Text/Numbers.h"
#include "Script/Target.h"
#include "Toolkit/Panels/Document.h"

namespace ViviruZI::Script {

using namespace Toolkit;

namespace {

// A missing rectangle becomes a JSON null, so the "rect" key is there in either case.
JsonValue Dump(const std::optional<Rect>& rect)
{
    if (!rect)
        return nullptr;
    return JsonObject{{"x", RoundToInt(rect->X)},
                      {"y", RoundToInt(rect->Y)},
                      {"width", RoundToInt(rect->Width)},
                      {"height", RoundToInt(rect->Height)}};
}

JsonValue Dump(const Document& document, const Ref<>& element)
{
    JsonArray children;
    for (const Ref<>& child : element->Children())
        if (child->IsDisplayed())
            children.push_back(Dump(document, child));

    JsonValue node = JsonObject{{"name", element->Name()},
                                {"type", element->TypeName()},
                                {"classes", JsonArray(element->Classes().begin(), element->Classes().end())},
                                {"text", ShownText(element)},
                                {"rect", Dump(document.ScreenRect(element))},
                                {"shown", Sighting::Of(element).has_value()},
                                {"enabled", element->IsEnabled()},
                                {"focused", element->HasFocus()}};
    node.Set("children", std::move(children));
    return node;
}

} // namespace

// Gives an empty array, not null, when no document is displayed.
JsonValue DumpTree()
{
    JsonArray roots;
    for (const Document* document : Document::All())
        if (document->Root()->IsDisplayed())
            roots.push_back(Dump(*document, document->Root()));
    return roots;
}

} // namespace ViviruZI::Script
