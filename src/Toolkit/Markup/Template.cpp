/*
 * Turns XML into a tree of plain nodes once, then builds elements from that tree on demand.
 * TemplateReader parses the text and checks each tag by creating its element and throwing it away,
 * so faults surface at load with a line number. Load keeps the results by asset name, and
 * Instantiate walks the stored tree without touching the XML again.
 */
#include "Toolkit/Markup/Template.h"

#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Toolkit/Markup/TemplateTags.h"
#include "Toolkit/MarkupError.h"
#include "Toolkit/Style/CssText.h"
#include "Toolkit/Style/StyleSheet.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <map>

namespace ViviruZI::Toolkit {

// Holds its own copies of tag and attributes, since the XML document is gone once reading ends.
// The sheets are shared by all trees built from it.
struct Template::Node {
    std::string Tag;
    TagAttributes Attributes;
    std::vector<std::shared_ptr<const StyleSheet>> Sheets;
    std::vector<Node> Children;
};

namespace {

// Keeps only views, so the text and the file name must outlive the reader.
class TemplateReader {
public:
    TemplateReader(std::string_view text, std::string_view file) : _text(text), _file(file) {}

    Template::Node Read() const
    {
        pugi::xml_document document;
        if (const auto result = document.load_buffer(_text.data(), _text.size()); !result)
            Fail(result.offset, result.description());
        const auto root = document.document_element();
        if (std::string_view(root.name()) != "Layout")
            Fail(root.offset_debug(), "the root of a template is 'Layout'");
        return ReadNode(root);
    }

private:
    Template::Node ReadNode(pugi::xml_node xml) const
    {
        // By default pugixml drops comments and text that is only white space, so indentation
        // between tags does not end up here.
        if (xml.type() != pugi::node_element)
            Fail(xml.offset_debug(), "text belongs in a 'text' attribute");
        Template::Node node{.Tag = xml.name()};
        for (const auto attribute : xml.attributes())
            node.Attributes[attribute.name()] = attribute.value();
        // The error from the tag knows neither file nor line, so it is caught and thrown again
        // through Fail, which adds both.
        try {
            // Building it once finds every fault now, while its line is known.
            CreateFromTag(node.Tag, node.Attributes)->Destroy();
        } catch (const MarkupError& error) {
            Fail(xml.offset_debug(), error.what());
        }
        for (const auto child : xml.children()) {
            // A sheet belongs to the element around it and is not a child, so it is taken out
            // before ReadNode could look it up as a tag.
            if (std::string_view(child.name()) == "Style")
                node.Sheets.push_back(ReadSheet(child));
            else
                node.Children.push_back(ReadNode(child));
        }
        return node;
    }

    // A missing 'src' reads as empty and fails like an unknown sheet.
    std::shared_ptr<const StyleSheet> ReadSheet(pugi::xml_node xml) const
    {
        const std::string_view asset = xml.attribute("src").value();
        auto sheet = asset.empty() ? nullptr : StyleSheet::Find(asset);
        if (!sheet)
            Fail(xml.offset_debug(), fmt::format("there is no sheet '{}'", asset));
        return sheet;
    }

    [[noreturn]] void Fail(std::ptrdiff_t offset, std::string_view problem) const
    {
        // The parser reports byte offsets, which are turned into a line of the original text.
        throw MarkupError(_file, Css::LineAt(_text, static_cast<std::size_t>(offset)), problem);
    }

    std::string_view _text;
    std::string_view _file;
};

// Children are added in the order of the document, each with its own subtree already complete.
Ref<> Build(const Template::Node& node)
{
    const auto element = CreateFromTag(node.Tag, node.Attributes);
    for (const auto& sheet : node.Sheets)
        element->AddStyleSheet(sheet);
    for (const auto& child : node.Children)
        element->Add(Build(child));
    return element;
}

} // namespace

Template::Template(std::unique_ptr<Node> root) : _root(std::move(root)) {}

// Defined here because the unique_ptr needs the full Node to delete it, and the header only
// declares it.
Template::~Template() = default;

std::shared_ptr<const Template> Template::Load(std::string_view asset)
{
    static std::map<std::string, std::shared_ptr<const Template>, std::less<>> loaded;
    if (const auto known = loaded.find(asset); known != loaded.end())
        return known->second;
    const auto text = Files::ReadIfExists(AssetPath(asset));
    if (!text)
        throw MarkupError(fmt::format("there is no template '{}'", asset));
    // Parse runs before anything is stored, so a template that throws leaves no entry and is read
    // again on the next call.
    return loaded.emplace(asset, Parse(*text, asset)).first->second;
}

std::shared_ptr<const Template> Template::Parse(std::string_view text, std::string_view file)
{
    return std::make_shared<Template>(std::make_unique<Node>(TemplateReader(text, file).Read()));
}

Ref<> Template::Instantiate() const
{
    return Build(*_root);
}

} // namespace ViviruZI::Toolkit
