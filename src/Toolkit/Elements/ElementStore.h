#pragma once

namespace ViviruZI::Toolkit {

class Element;

/// Owns the memory of all elements, and returns it only between frames, when no handler can be running.
namespace ElementStore {

bool Holds(const Element& element);

/// The element has no parent now, and goes with the next collection unless it gains one or is owned.
void NoteOrphan(Element& element);
void NoteDestroyed(Element& element);

/// Destroys the orphans and frees everything that is destroyed.
void Collect();

} // namespace ElementStore

} // namespace ViviruZI::Toolkit
