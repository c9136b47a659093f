#pragma once

#include "Toolkit/Elements/Element.h"

#include <memory>
#include <string_view>

namespace ViviruZI::Toolkit {

/// A layout written in XML, checked when it is read and instantiated any number of times.
class Template {
public:
    /// Loads a layout of the assets, such as "layouts/home.xml", once. Throws `MarkupError`, also when it is missing.
    static std::shared_ptr<const Template> Load(std::string_view asset);
    /// `file` names the text in errors.
    static std::shared_ptr<const Template> Parse(std::string_view text, std::string_view file = "<text>");

    struct Node;
    explicit Template(std::unique_ptr<Node> root);
    ~Template();

    /// A new tree. Its root stands for the `Layout` tag: a container that carries the sheets and is not pickable.
    Ref<> Instantiate() const;

private:
    std::unique_ptr<Node> _root;
};

} // namespace ViviruZI::Toolkit
