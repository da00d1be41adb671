/*
 * Holds the style sheet and scripts of the web pages as text inside the program, and finds them by
 * file name. The scripts depend on the HTML the server writes: today.js on the table's data
 * attributes and heading keys, reports.js on each label's list of reports, dates.js on ISO text in
 * datetime or data-date. They also work together in the browser, where today.js adds rows with
 * plain ISO dates and dates.js, watching the page, rewrites them for the reader. A renamed class,
 * id or attribute therefore has to change here and in the pages at once.
 */
#include "web/static_assets.h"

namespace tribolog::web {

namespace {

// The order of the rules matters. [hidden] needs !important because the report form's labels are
// set to display: flex, which would otherwise keep a hidden field on the screen. The phone block
// has to stay below the general rules, since its chart rule has the same weight as the one above
// and wins only by coming later. State classes are written with hyphens (state-not-tested), as
// today.js joins "state-" to the state it receives, while the counts use names such as
// count-notTested. On a phone the table headings are hidden and each cell shows its data-label
// instead.
const char* const kStyle = R"css(
:root { --passed: #1e7d32; --failed: #c0392b; --not-tested: #8a6d00; --leave: #3465a4; --expired: #75507b; }
* { box-sizing: border-box; }
[hidden] { display: none !important; }
body { margin: 0; font-family: "DejaVu Sans", Arial, sans-serif; font-size: 15px; color: #222; background: #fff; }
header { display: flex; flex-wrap: wrap; align-items: center; gap: .4em 2em; padding: .6em 1.2em; background: #24415f; color: #fff; }
header .brand { font-weight: bold; font-size: 1.1em; }
nav a { color: #dbe6f3; text-decoration: none; margin-right: 1.2em; padding: .2em 0; }
nav a.active { color: #fff; border-bottom: 2px solid #fff; }
main { padding: 1em 1.2em 2em; }
h1 { font-size: 1.4em; margin: .3em 0 .7em; }
.counts { display: flex; flex-wrap: wrap; gap: .6em; margin-bottom: 1em; }
.count { border: 1px solid #ccc; border-radius: 6px; padding: .4em .8em; min-width: 9em; color: inherit;
  text-decoration: none; }
a.count:hover, a.count:focus { border-color: #24415f; }
a.count[aria-current] { border: 2px solid #24415f; background: #eef3f9; }
th button.sort { font: inherit; font-weight: bold; background: none; border: none; padding: 0; cursor: pointer;
  color: inherit; text-align: left; }
th[aria-sort="ascending"] button.sort::after { content: " \25B2"; }
th[aria-sort="descending"] button.sort::after { content: " \25BC"; }
tr.silent td { color: var(--failed); font-weight: bold; }
.count .n { display: block; font-size: 1.8em; font-weight: bold; }
.count-passed .n { color: var(--passed); }
.count-failed .n { color: var(--failed); }
.count-notTested .n { color: var(--not-tested); }
.count-onLeave .n { color: var(--leave); }
.count-certificateExpired .n { color: var(--expired); }
form.filters, form.report-form { display: flex; flex-wrap: wrap; gap: .8em; align-items: center; margin-bottom: 1em; }
form.report-form label { display: flex; flex-direction: column; font-size: .9em; }
.hint { color: #666; font-size: .85em; margin-left: .3em; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: .3em .6em; border-bottom: 1px solid #e3e3e3; }
th { background: #f2f4f7; }
td.codes { font-family: "DejaVu Sans Mono", monospace; }
tr.state-passed td.state { color: var(--passed); font-weight: bold; }
tr.state-failed td.state { color: var(--failed); font-weight: bold; }
tr.state-failed { background: #fdecea; }
tr.state-not-tested td.state { color: var(--not-tested); font-weight: bold; }
tr.state-on-leave td.state { color: var(--leave); }
tr.state-certificate-expired td.state { color: var(--expired); font-weight: bold; }
td.expired, td.fail { color: var(--failed); font-weight: bold; }
tr.failed { background: #fdecea; }
tr.unreachable td { color: var(--failed); }
td.tester-failed, td.tester-overdue { color: var(--failed); }
.notice { background: #fff4d6; border-left: 4px solid #e0a800; padding: .5em .8em; }
.message { background: #fdecea; border-left: 4px solid var(--failed); padding: .5em .8em; }
.note { color: #666; font-size: .85em; }
figure.chart { margin: 1em 0; overflow-x: auto; }
figure.chart svg { display: block; width: 100%; max-width: 900px; height: auto; }
.visually-hidden { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0);
  white-space: nowrap; }
/* Phone width: each person of the Today list is a card of label and value lines; the other tables scroll
   within the page rather than widening it. */
@media (max-width: 600px) {
  main { padding: .6em .6em 1.5em; }
  .count { min-width: 0; flex: 1 1 40%; }
  form.filters input { max-width: 12em; }
  #today thead { display: none; }
  #today, #today tbody, #today tr, #today td { display: block; width: 100%; }
  #today tr { border: 1px solid #ccc; border-radius: 6px; margin-bottom: .6em; padding: .3em .2em; }
  #today td { border: none; padding: .15em .6em; overflow-wrap: anywhere; }
  #today td[data-label]::before { content: attr(data-label) ": "; color: #666; font-weight: normal; }
  #today td:first-child { font-weight: bold; }
  #today, #tests, #plants { border: none; }
  #tests thead, #plants thead { display: none; }
  #tests, #tests tbody, #tests tr, #tests td, #plants, #plants tbody, #plants tr, #plants td {
    display: block; width: 100%; }
  #tests tr, #plants tr { border: 1px solid #ccc; border-radius: 6px; margin-bottom: .6em; padding: .3em .2em; }
  #tests td, #plants td { border: none; padding: .15em .6em; overflow-wrap: anywhere; }
  #tests td[data-label]::before, #plants td[data-label]::before { content: attr(data-label) ": "; color: #666;
    font-weight: normal; }
  #plants td:first-child, #tests td:first-child { font-weight: bold; }
  /* The chart keeps its text at least 12 px and scrolls sideways within its own box instead. */
  figure.chart svg { width: 880px; max-width: none; }
  pre { white-space: pre; }
}
/* Every box that scrolls can be reached and scrolled with the keyboard (it has tabindex="0"). */
.scroll { display: block; overflow-x: auto; max-width: 100%; }
.scroll:focus { outline: 2px solid #24415f; outline-offset: 2px; }
pre { background: #f7f7f7; border: 1px solid #ddd; padding: .8em; overflow-x: auto; font-size: 12px; }
)css";

// Keeps the Today page current: asks /api/today with the page's own filters and the version it shows every two
// seconds, and redraws the counts and rows when the answer is a newer version. A click on a column's heading sorts
// the rows by it (again: the other way), and the order holds through redraws. Text is set with textContent only.
const char* const kTodayScript = R"js('use strict';
(function () {
  const table = document.getElementById('today');
  if (!table) return;
  let version = table.dataset.version;
  const heads = Array.from(table.tHead.rows[0].cells);
  const keys = heads.map((th) => th.dataset.key);
  const labels = heads.map((th) => th.textContent);
  let sortColumn = -1;
  let sortDescending = false;
  function sortRows() {
    heads.forEach((th, i) => {
      if (i === sortColumn) th.setAttribute('aria-sort', sortDescending ? 'descending' : 'ascending');
      else th.removeAttribute('aria-sort');
    });
    if (sortColumn < 0) return;
    const body = table.tBodies[0];
    const rows = Array.from(body.rows);
    // A date or time sorts by its ISO form, not by how the locale writes it.
    const text = (tr) => {
      const td = tr.cells[sortColumn];
      if (!td) return '';
      const time = td.querySelector('time');
      return time ? time.getAttribute('datetime') : td.textContent;
    };
    rows.sort((a, b) => {
      const order = text(a).localeCompare(text(b), undefined, { numeric: true, sensitivity: 'base' });
      return sortDescending ? -order : order;
    });
    for (const tr of rows) body.appendChild(tr);
  }
  heads.forEach((th, i) => {
    const button = th.querySelector('button');
    if (!button) return;
    button.addEventListener('click', () => {
      sortDescending = sortColumn === i ? !sortDescending : false;
      sortColumn = i;
      sortRows();
    });
  });
  function cell(tr, text, className, datetime, style) {
    const td = document.createElement('td');
    if (datetime) {
      // dates.js writes it in the browser's locale as soon as it is in the page.
      const time = document.createElement('time');
      time.setAttribute('datetime', datetime);
      time.dataset.style = style;
      time.textContent = text;
      td.appendChild(time);
    } else {
      td.textContent = text;
    }
    if (className) td.className = className;
    const label = labels[tr.cells.length];
    if (label && tr.cells.length > 0) td.dataset.label = label;
    tr.appendChild(td);
    return td;
  }
  // What a screen reader hears: who changed state since the last redraw (a few names, then how many more).
  function announce(before, data) {
    const changed = [];
    for (const e of data.employees) {
      if (before.get(e.name) !== e.state) changed.push(e.name + ': ' + e.stateLabel);
    }
    const region = document.getElementById('today-changes');
    if (!region || changed.length === 0) return;
    const shown = changed.slice(0, 5).join('; ');
    region.textContent = changed.length > 5 ? shown + '; and ' + (changed.length - 5) + ' more' : shown;
  }
  function render(data) {
    const before = new Map(Array.from(table.tBodies[0].rows, (tr) => [tr.dataset.name, tr.dataset.state]));
    // The focus stays on the link of the same person when the rows are drawn anew.
    const focused = document.activeElement;
    const focusedRow = focused && table.contains(focused) ? focused.closest('tr') : null;
    const focusedName = focusedRow ? focusedRow.dataset.name : null;
    for (const [key, value] of Object.entries(data.counts)) {
      const el = document.querySelector('[data-count="' + key + '"]');
      if (el) el.textContent = value;
    }
    const date = document.getElementById('today-date');
    if (date && date.getAttribute('datetime') !== data.date) {
      date.setAttribute('datetime', data.date);
      date.textContent = data.dateLabel;
      if (window.tribologShowDates) window.tribologShowDates(date.parentNode);
    }
    const rows = document.createDocumentFragment();
    for (const e of data.employees) {
      const tr = document.createElement('tr');
      tr.dataset.name = e.name;
      tr.dataset.state = e.state;
      tr.className = 'state-' + e.state;
      for (const key of keys) {
        if (key === 'name') {
          const first = document.createElement('td');
          const link = document.createElement('a');
          link.href = '/employee?name=' + encodeURIComponent(e.name) +
            (e.plant !== undefined ? '&plant=' + encodeURIComponent(e.plant) : '');
          link.textContent = e.name;
          first.appendChild(link);
          tr.appendChild(first);
        } else if (key === 'stateLabel') {
          cell(tr, e.stateLabel, 'state');
        } else if (key === 'codes') {
          cell(tr, e.codes, 'codes');
        } else if (key === 'certificateExpiration') {
          cell(tr, e.certificateExpiration, e.certificateExpired ? 'expired' : '', e.certificateExpiration, 'date');
        } else if (key === 'lastTest') {
          cell(tr, e.lastTest ? e.lastTest.substring(11, 19) : '', '', e.lastTest, 'time');
        } else {
          cell(tr, e[key] === null || e[key] === undefined ? '' : String(e[key]));
        }
      }
      rows.appendChild(tr);
    }
    table.tBodies[0].replaceChildren(rows);
    sortRows();
    table.dataset.version = version;
    if (focusedName !== null) {
      for (const tr of table.tBodies[0].rows) {
        if (tr.dataset.name === focusedName) {
          tr.querySelector('a').focus({ preventScroll: true });
          break;
        }
      }
    }
    announce(before, data);
  }
  async function poll() {
    try {
      const query = new URLSearchParams(window.location.search);
      query.set('known', version);
      const answer = await fetch('/api/today?' + query.toString(), { cache: 'no-store' });
      if (answer.ok) {
        const data = await answer.json();
        if (!data.unchanged && String(data.version) !== version) {
          version = String(data.version);
          render(data);
        }
        const updated = document.getElementById('updated');
        if (updated) updated.textContent = new Date().toLocaleTimeString();
      }
    } catch (e) {
      // The server may be restarting; the next round tries again.
    }
    setTimeout(poll, 2000);
  }
  setTimeout(poll, 2000);
})();
)js";

// Writes every date and time of a page in the browser's locale: each <time datetime="ISO"> element (and each
// chart label with data-date) gets the date, long date, time or date and time its data-style names, as the wall
// clock of the ISO text reads (the plant's time, whatever the browser's zone). Elements added later (the Today
// list's redraws) are written as they arrive.
const char* const kDatesScript = R"js('use strict';
(function () {
  const styles = {
    'date': { year: 'numeric', month: 'numeric', day: 'numeric' },
    'long-date': { weekday: 'long', year: 'numeric', month: 'long', day: 'numeric' },
    'time': { hour: '2-digit', minute: '2-digit', second: '2-digit' },
    'date-time': { year: 'numeric', month: 'numeric', day: 'numeric', hour: '2-digit', minute: '2-digit',
                   second: '2-digit' },
  };
  function wallClock(iso) {
    const m = /^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2}):(\d{2}))?/.exec(iso || '');
    if (!m) return null;
    const d = new Date(0);
    d.setFullYear(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
    d.setHours(Number(m[4] || 0), Number(m[5] || 0), Number(m[6] || 0), 0);
    return d;
  }
  function show(el) {
    const d = wallClock(el.getAttribute('datetime') || el.getAttribute('data-date'));
    if (!d) return;
    const text = d.toLocaleString(undefined, styles[el.getAttribute('data-style')] || styles.date);
    if (el.textContent !== text) el.textContent = text;
  }
  function showAll(root) {
    if (root.matches && root.matches('time[datetime], text[data-date]')) show(root);
    for (const el of root.querySelectorAll('time[datetime], text[data-date]')) show(el);
  }
  showAll(document);
  new MutationObserver((records) => {
    for (const r of records) {
      for (const n of r.addedNodes) if (n.nodeType === 1) showAll(n);
    }
  }).observe(document.body, { childList: true, subtree: true });
  window.tribologShowDates = showAll;
})();
)js";

// Shows on the Reports page only the fields the chosen report uses; a hidden field is also left out of the
// request, so the address names only what the report asks for.
const char* const kReportsScript = R"js('use strict';
(function () {
  const kind = document.querySelector('form.report-form select[name="kind"]');
  if (!kind) return;
  function show() {
    for (const label of document.querySelectorAll('form.report-form label[data-reports]')) {
      const used = label.dataset.reports.split(' ').includes(kind.value);
      label.hidden = !used;
      for (const field of label.querySelectorAll('input, select')) field.disabled = !used;
    }
  }
  kind.addEventListener('change', show);
  show();
})();
)js";

// FindStaticAsset picks these by position, so the order here and the indexes there must agree:
// style sheet, Today, Reports, dates. A new asset is best added at the end, where it moves none of
// the others, and can be reached only once it has a name below. Each entry pairs the content type
// with the text. The charset is stated because the texts are sent without any other mark of their
// encoding.
const StaticAsset kAssets[] = {
    {"text/css; charset=utf-8", kStyle},
    {"text/javascript; charset=utf-8", kTodayScript},
    {"text/javascript; charset=utf-8", kReportsScript},
    {"text/javascript; charset=utf-8", kDatesScript},
};

}  // namespace

// The name is the part after "/static/" in the links that RenderPage writes, compared exactly and
// with regard to capitals: "style.css" is found, "Style.css" and "/static/style.css" are not. The
// name is never used as a path, so a request can reach nothing but the entries of the table. The
// pointer returned leads into a constant array that lasts as long as the program; callers neither
// free it nor need to copy it.
const StaticAsset* FindStaticAsset(const std::string& name) {
    // RenderPage links this sheet in the head of each page it makes, so one sheet serves all of
    // them and a rule meant for one page needs a selector of its own, such as #today or
    // form.report-form.
    if (name == "style.css") return &kAssets[0];
    // The next poll is set only after the last answer has been dealt with, so a slow server never
    // gets two requests at once from one page. Rendering reads the old rows' states before it
    // replaces them, as the spoken announcement compares old with new. Sorting reads the datetime
    // attribute, so it is not upset when dates.js rewrites the visible text, and compares numbers
    // by value: "A2" comes before "A10". The page's date element is changed in place, which the
    // observer in dates.js does not pick up, so the script calls tribologShowDates for it.
    if (name == "today.js") return &kAssets[1];
    // Hiding a label alone would still send its field, so the script disables the field too, and
    // browsers leave disabled fields out of a form's request. It runs once on loading as well as
    // on each change, because the browser may have selected the first report when the request
    // named none. Without the script the form still works: unused fields may be sent, but
    // ReadReportParameters does not read them.
    if (name == "reports.js") return &kAssets[2];
    // RenderPage loads this before a page's own scripts, so the observer is in place when they add
    // rows. Dates are built from the parts of the ISO text rather than parsed, which keeps the
    // browser's time zone out: "2004-03-15T08:30:05" shows as half past eight everywhere, and a
    // date without a time counts as midnight. Writing a date adds a text node, which the observer
    // reports as well; it handles elements only, so its own writing does not set it off again.
    if (name == "dates.js") return &kAssets[3];
    // Any other name, the empty one included, gives null, so the result has to be checked before
    // it is used. A script named in Page::scripts but missing from this list would still be linked
    // by RenderPage, and the lookup for it would end here.
    return nullptr;
}

}  // namespace tribolog::web
