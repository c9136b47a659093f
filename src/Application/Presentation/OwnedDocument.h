/*
 * Creates the node and its document together and keeps only a handle to the document, through
 * which the node is reached and destroyed.
 */
#pragma once

#include "Engine/Scene/Node.h"
#include "Toolkit/Panels/Document.h"

namespace ViviruZI::Application {

/// A document on a scene node of its own, which goes when its owner does.
class OwnedDocument {
public:
    OwnedDocument(std::string name, const Toolkit::PanelSettings& settings, int sortingOrder)
        : _document(Engine::Node::Create(std::move(name)).Add<Toolkit::Document>(settings, sortingOrder))
    {
    }
    // A second owner would destroy the same node.
    OwnedDocument(const OwnedDocument&) = delete;
    OwnedDocument& operator=(const OwnedDocument&) = delete;
    ~OwnedDocument() { Destroy(); }

    void Destroy()
    {
        if (_document)
            GetNode().Destroy();
    }

    Toolkit::Ref<> Root() const { return _document ? _document->Root() : nullptr; }
    // Unlike Root, this and GetNode need the document to exist still.
    Toolkit::Document& GetDocument() const { return *_document; }
    Engine::Node& GetNode() const { return _document->GetNode(); }

private:
    Engine::Handle<Toolkit::Document> _document;
};

} // namespace ViviruZI::Application
