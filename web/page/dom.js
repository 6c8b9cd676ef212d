// The page's elements by id, and its message line: every module that shows something reaches the
// markup through these, so that index.html's ids are read in one way.
export const $ = (id) => document.getElementById(id);

export function say(text) {
    $('message').textContent = text;
}
