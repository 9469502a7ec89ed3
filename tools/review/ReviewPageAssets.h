// The style and the filter script that every review page carries inline.
#pragma once

// Two raw string constants give a page its look and its live filters, and they meet in the page's
// markup. The script hides rows, groups and tables through the hidden attribute, and the style
// makes that attribute win over its own display rules. Both rely on the same class names and data
// attributes, such as table.strings and tr with data-state, so renaming one means changing the
// markup, the style and the script together. Being raw literals, they reach the browser with
// backslashes untouched, so "\26A0" is a CSS escape and not a C++ one.
inline constexpr const char* ReviewPageStyle = R"css(
:root { color-scheme: light; --line: #8a8a8a; --soft: #f2f2f2; }
* { box-sizing: border-box; }
body { font: 1rem/1.45 system-ui, "Noto Sans", "DejaVu Sans", "WenQuanYi Micro Hei", sans-serif; margin: 1rem; color: #111; background: #fff; }
h1 { font-size: 1.5rem; margin: 0 0 .5rem; }
h2, h3 { display: inline; font-size: 1.1rem; margin: 0; }
h3 { font-size: 1rem; }
table { border-collapse: collapse; width: 100%; margin: .4rem 0 .8rem; }
th, td { border: 1px solid var(--line); padding: .25rem .4rem; text-align: left; vertical-align: top; overflow-wrap: break-word; }
thead th { background: var(--soft); overflow-wrap: normal; }
th[scope="row"] { white-space: nowrap; }
.figures-scroll { max-width: 100%; overflow-x: auto; margin: .4rem 0 .8rem; }
.figures-scroll table { margin: 0; }
table.figures { width: auto; }
table.figures td { text-align: right; }
table.figures td.name { text-align: left; }
table.figures th { overflow-wrap: normal; }
details { border-left: 3px solid var(--line); padding-left: .6rem; margin: .4rem 0; }
details details { border-left-style: dotted; }
summary { cursor: pointer; padding: .2rem 0; }
.counts { color: #333; font-size: .9rem; }
.findings { border: 2px solid #a00; padding: .4rem .8rem; margin: .6rem 0; }
.findings li { font-family: ui-monospace, monospace; font-size: .9rem; overflow-wrap: anywhere; }
form.filters { display: flex; flex-wrap: wrap; gap: .4rem 1.2rem; align-items: center; margin: .6rem 0; padding: .4rem; background: var(--soft); }
u.accelerator { text-decoration: underline 2px; text-underline-offset: 2px; }
u.accelerator.clash { text-decoration: underline wavy 2px #c00; }
u.accelerator.clash::after { content: "\26A0"; font-size: .8em; vertical-align: super; }
.placeholder { background: #dde8ff; border: 1px solid #6c8fd6; border-radius: 3px; padding: 0 2px; white-space: nowrap; font-family: ui-monospace, monospace; }
.shortcut { background: #efe3ff; border: 1px dashed #8a5cc2; border-radius: 3px; padding: 0 2px; white-space: nowrap; }
.escape { font-family: ui-monospace, monospace; color: #6a3d9a; font-weight: bold; }
.invisible::after { content: "[" attr(data-mark) "]"; font-size: .75em; color: #a00; border: 1px solid #a00; border-radius: 2px; margin: 0 1px; }
.state { white-space: nowrap; font-weight: bold; }
.state-translated { color: #1a6b1a; }
.state-fuzzy { color: #8a5a00; }
.state-stale { color: #8a3a00; }
.state-untranslated { color: #a00; }
.state-derived { color: #5a3a8a; }
tr.untranslated td.translation { background: #fff0f0; }
.previous { font-size: .9rem; margin-top: .3rem; }
del { background: #ffe0e0; }
ins { background: #dff5df; text-decoration: none; border-bottom: 2px solid #1a6b1a; }
.bar { display: block; position: relative; height: .6rem; border: 1px solid var(--line); background: #fff; min-width: 4rem; }
.bar-fill { display: block; height: 100%; background: #6c8fd6; }
.bar-source { position: absolute; top: -2px; bottom: -2px; border-left: 2px solid #111; }
.bar-limit { position: absolute; top: -2px; bottom: -2px; border-left: 2px dashed #a00; }
.over .bar-fill { background: #c00; background-image: repeating-linear-gradient(45deg, transparent 0 3px, #fff8 3px 6px); }
.length { font-size: .85rem; min-width: 7rem; }
.warnings ul { margin: 0; padding-left: 1.1rem; }
.warnings li.error { color: #a00; }
.check { font-family: ui-monospace, monospace; font-size: .8em; background: #fff3cd; border: 1px solid #b58a00; border-radius: 3px; padding: 0 3px; white-space: nowrap; }
.edge-space, .double-space { background: #ffe2b3; outline: 1px dashed #b36b00; }
.edge-space::after, .double-space::after { content: "\2423"; color: #b36b00; font-size: .8em; }
/* A double space is no place to break a line: the reader would lose it at the line's end. */
.double-space { white-space: pre; }
.state-error { color: #a00; }
nav.pages { margin: .4rem 0; }
table.pages { width: auto; }
.unchanged-mark { display: inline-block; font-size: .8em; background: #eee; border: 1px solid #666; border-radius: 3px; padding: 0 3px; white-space: nowrap; }
tr.unchanged td.translation { background: #f4f4f4; }
.where { font-family: ui-monospace, monospace; font-size: .85em; color: #444; }
/* Paths break anywhere: a checkout may sit in a folder whose name is wider than the window. */
p code, .where { overflow-wrap: anywhere; }
[hidden] { display: none !important; }
.visually-hidden { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap; }
@media (max-width: 56em) {
  table.strings, table.strings tbody, table.strings tr, table.strings th, table.strings td { display: block; }
  table.strings thead { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); }
  table.strings tr { border: 1px solid var(--line); margin: .5rem 0; }
  table.strings th, table.strings td { border: 0; border-top: 1px solid var(--soft); }
  table.strings [data-label]::before { content: attr(data-label) ": "; font-weight: bold; }
}
@media (max-width: 40em) {
  .figures-scroll table.figures:not(.languages), table.figures:not(.languages) tbody { display: block; }
  table.figures:not(.languages) thead { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); }
  table.figures:not(.languages) tr { display: flex; flex-wrap: wrap; }
  table.figures:not(.languages) td { display: block; flex: 1 1 9em; text-align: left; }
  table.figures:not(.languages) td::before { content: attr(data-label) ": "; font-weight: bold; }
}
@media print {
  form.filters { display: none; }
  details { border-left: 0; padding-left: 0; }
  details::details-content { content-visibility: visible; display: block; }
  tr { break-inside: avoid; }
}
)css";

// Runs at once when the browser reaches it, so it has to come after the elements it looks up. The
// form and the controls with the filter- ids are used without a null check: a page that lacks one
// stops the script. The form is unhidden by the script itself. Rows, groups and links are
// collected once, at load; each link's file and anchor are split off then, so that repeated calls
// of apply build the address afresh instead of adding one fragment to another.
inline constexpr const char* ReviewPageScript = R"js(
(function () {
  var form = document.querySelector('form.filters');
  var state = document.getElementById('filter-state');
  var warnings = document.getElementById('filter-warnings');
  var text = document.getElementById('filter-text');
  var unchanged = document.getElementById('filter-unchanged');
  var shown = document.getElementById('filter-shown');
  var rows = Array.prototype.slice.call(document.querySelectorAll('tr[data-state]'));
  var groups = Array.prototype.slice.call(document.querySelectorAll('details.group'));
  var tables = Array.prototype.slice.call(document.querySelectorAll('table.strings'));
  // A split review's language page: a row per window, its strings counted by the filters' keys.
  var windowRows = Array.prototype.slice.call(document.querySelectorAll('tr[data-mix]')).map(function (row) {
    return {row: row, mix: row.getAttribute('data-mix').split(',').map(function (entry) { return entry.split(' '); })};
  });
  // The links between the pages take the filters along.
  var links = Array.prototype.slice.call(document.querySelectorAll('a[data-carry]')).map(function (link) {
    var href = link.getAttribute('href').split('#');
    return {link: link, file: href[0], anchor: href[1] || ''};
  });
  function apply() {
    var wanted = state.value, warned = warnings.checked, query = text.value.trim().toLowerCase(), count = 0;
    rows.forEach(function (row) {
      var visible = (!wanted || row.getAttribute('data-state') === wanted) &&
        (!warned || row.getAttribute('data-warnings') !== '0') &&
        (!unchanged.checked || row.getAttribute('data-unchanged') === '1') &&
        (!query || row.textContent.toLowerCase().indexOf(query) >= 0);
      row.hidden = !visible;
      if (visible) count++;
    });
    // A table or a group without a string left goes, header and all.
    tables.concat(groups).forEach(function (block) { block.hidden = !block.querySelector('tr[data-state]:not([hidden])'); });
    var total = rows.length;
    windowRows.forEach(function (item) {
      var matching = 0;
      item.mix.forEach(function (entry) {
        var strings = Number(entry[3]);
        total += strings;
        if ((!wanted || entry[0] === wanted) && (!warned || entry[1] === '1') && (!unchanged.checked || entry[2] === '1'))
          matching += strings;
      });
      item.row.hidden = matching === 0;
      item.row.querySelector('td.shown').textContent = matching;
      count += matching;
    });
    // A page of a split review counts its own strings; the language page those of every page.
    shown.textContent = count + ' of ' + total + ' strings shown' + (rows.length ? (links.length ? ' on this page' : '')
      : query ? ' before the text, which each page searches' : ' on the pages');
    var fragment = [];
    if (wanted) fragment.push('state=' + encodeURIComponent(wanted));
    if (warned) fragment.push('warnings=1');
    if (unchanged.checked) fragment.push('unchanged=1');
    if (query) fragment.push('text=' + encodeURIComponent(text.value.trim()));
    links.forEach(function (target) {
      var carried = fragment.concat(target.anchor ? ['at=' + target.anchor] : []);
      target.link.setAttribute('href', target.file +
        (fragment.length ? '#' + carried.join('&') : target.anchor ? '#' + target.anchor : ''));
    });
    try { history.replaceState(null, '', fragment.length ? '#' + fragment.join('&') : location.pathname); } catch (e) {}
  }
  function fromFragment() {
    var parameters = new URLSearchParams(location.hash.replace(/^#/, ''));
    state.value = parameters.get('state') || '';
    warnings.checked = parameters.get('warnings') === '1';
    unchanged.checked = parameters.get('unchanged') === '1';
    text.value = parameters.get('text') || '';
  }
  form.hidden = false;
  form.addEventListener('submit', function (event) { event.preventDefault(); });
  [state, warnings, unchanged, text].forEach(function (control) { control.addEventListener('input', apply); control.addEventListener('change', apply); });
  window.addEventListener('hashchange', function () { fromFragment(); apply(); });
  // Every group is printed open; the reader's own choice comes back afterwards.
  var wasOpen = [];
  window.addEventListener('beforeprint', function () {
    wasOpen = groups.map(function (group) { return group.open; });
    groups.forEach(function (group) { group.open = true; });
  });
  window.addEventListener('afterprint', function () { groups.forEach(function (group, index) { group.open = wasOpen[index]; }); });
  fromFragment();
  var at = new URLSearchParams(location.hash.replace(/^#/, '')).get('at');
  apply();
  if (at && document.getElementById(at)) document.getElementById(at).scrollIntoView();
})();
)js";
