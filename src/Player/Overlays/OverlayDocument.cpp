#include "Player/Overlays/OverlayDocument.h"

#include "Core/Log.h"
#include "Player/LogCategories.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Style/StyleSheet.h"

#include <fmt/format.h>

namespace ViviruZI::Player {

using Toolkit::Document;

OverlayDocument::OverlayDocument(std::string name, const Toolkit::PanelSettings& settings, int sortingOrder,
                                 Engine::Node* parent)
    : _node(Engine::Node::Create(std::move(name), parent)), _root(_node->Add<Document>(settings, sortingOrder).Root())
{
}

Engine::Node* OverlayDocument::GetNode() const
{
    return _node.Get();
}

void OverlayDocument::AddStyleSheet(std::string_view name)
{
    if (auto sheet = Toolkit::StyleSheet::Find(fmt::format("styles/player/{}.css", name)))
        _root->AddStyleSheet(std::move(sheet));
    else // under the overlay's own name, which is known only here
        Log::Warning(Logs::Plain, "[{}] Style sheet '{}' not found in the resources", _node->Name(), name);
}

void OverlayDocument::SetReceivesInput(bool receives)
{
    if (auto* document = _node ? _node->Get<Document>() : nullptr)
        document->SetReceivesInput(receives);
}

void OverlayDocument::Dispose()
{
    // The document itself lasts until the end of the frame, and an event may be on its way through the tree.
    if (_root)
        for (const auto& child : _root->Children())
            child->Destroy();
    if (_node)
        _node->Destroy();
    _node = nullptr;
}

} // namespace ViviruZI::Player
