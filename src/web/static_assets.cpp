#include "web/static_assets.h"

namespace tribolog::web {

namespace {

const char* const kStyle = R"css(
:root { --passed: #1e7d32; --failed: #c0392b; --not-tested: #8a6d00; --leave: #3465a4; --expired: #75507b; }
* { box-sizing: border-box; }
body { margin: 0; font-family: "DejaVu Sans", Arial, sans-serif; font-size: 15px; color: #222; background: #fff; }
header { display: flex; align-items: center; gap: 2em; padding: .6em 1.2em; background: #24415f; color: #fff; }
header .brand { font-weight: bold; font-size: 1.1em; }
nav a { color: #dbe6f3; text-decoration: none; margin-right: 1.2em; padding: .2em 0; }
nav a.active { color: #fff; border-bottom: 2px solid #fff; }
main { padding: 1em 1.2em 2em; }
h1 { font-size: 1.4em; margin: .3em 0 .7em; }
.counts { display: flex; flex-wrap: wrap; gap: .6em; margin-bottom: 1em; }
.count { border: 1px solid #ccc; border-radius: 6px; padding: .4em .8em; min-width: 9em; }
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
.notice { background: #fff4d6; border-left: 4px solid #e0a800; padding: .5em .8em; }
.message { background: #fdecea; border-left: 4px solid var(--failed); padding: .5em .8em; }
.note { color: #666; font-size: .85em; }
figure.chart { margin: 1em 0; overflow-x: auto; }
pre { background: #f7f7f7; border: 1px solid #ddd; padding: .8em; overflow-x: auto; font-size: 12px; }
)css";

// Keeps the Today page current: asks /api/today with the page's own filters and the version it shows every two
// seconds, and redraws the counts and rows when the answer is a newer version. Text is set with textContent only.
const char* const kTodayScript = R"js('use strict';
(function () {
  const table = document.getElementById('today');
  if (!table) return;
  let version = table.dataset.version;
  function cell(tr, text, className) {
    const td = document.createElement('td');
    td.textContent = text;
    if (className) td.className = className;
    tr.appendChild(td);
    return td;
  }
  function render(data) {
    for (const [key, value] of Object.entries(data.counts)) {
      const el = document.querySelector('[data-count="' + key + '"]');
      if (el) el.textContent = value;
    }
    const date = document.getElementById('today-date');
    if (date) date.textContent = data.dateLabel;
    const rows = document.createDocumentFragment();
    for (const e of data.employees) {
      const tr = document.createElement('tr');
      tr.dataset.name = e.name;
      tr.dataset.state = e.state;
      tr.className = 'state-' + e.state;
      const first = document.createElement('td');
      const link = document.createElement('a');
      link.href = '/employee?name=' + encodeURIComponent(e.name);
      link.textContent = e.name;
      first.appendChild(link);
      tr.appendChild(first);
      cell(tr, e.id);
      cell(tr, e.workGroup);
      cell(tr, e.stateLabel, 'state');
      cell(tr, e.codes, 'codes');
      cell(tr, e.lastTest || '');
      cell(tr, e.certificateExpiration, e.certificateExpired ? 'expired' : '');
      rows.appendChild(tr);
    }
    table.tBodies[0].replaceChildren(rows);
    table.dataset.version = version;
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

const StaticAsset kAssets[] = {
    {"text/css; charset=utf-8", kStyle},
    {"text/javascript; charset=utf-8", kTodayScript},
};

}  // namespace

const StaticAsset* FindStaticAsset(const std::string& name) {
    if (name == "style.css") return &kAssets[0];
    if (name == "today.js") return &kAssets[1];
    return nullptr;
}

}  // namespace tribolog::web
