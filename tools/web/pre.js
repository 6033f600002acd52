// Runs inside the game's page script before the game starts.
//  - The user folder /user lives in the browser's storage (IndexedDB): it is
//    read in before main() and written back after each change.
//  - The page's address is the command line: ?script=FILE plays a scripted
//    run (on a fresh test folder, or on the one the last run left with
//    keep=1), report=NAME posts what happened to /qm-report?NAME when the
//    run ends and the user folder is stored, then=URL goes on to that page
//    after the report, figures=1 has the game print its start-up figures.
var qmParams = new URLSearchParams(window.location.search);
var qmOutput = [];
var qmCanvas = '';
Module['print'] = function (text) {
  qmOutput.push(text);
  console.log(text);
  // The page's canvas still shows the frame the screenshot was taken of.
  if (text.indexOf('screenshot: ') === 0 && Module['canvas']) qmCanvas = Module['canvas'].toDataURL('image/png');
};
Module['printErr'] = function (text) {
  qmOutput.push(text);
  console.error(text);
};
Module['arguments'] = [];
if (qmParams.get('script')) {
  Module['arguments'].push('--script', '/script.qms', '--user-dir', '/user/scripted');
  if (!qmParams.get('keep')) Module['arguments'].push('--fresh-user-dir');
}

var qmWhenStored;
(function () {
  var persisting = false;
  var again = false;
  var waiting = [];
  // Changes that come while a write-back runs are written in one more pass.
  Module['qmPersist'] = function () {
    if (persisting) {
      again = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, function (err) {
      persisting = false;
      if (err) console.error('quillmoor: the browser storage refused the user folder: ' + err);
      if (again) {
        again = false;
        Module['qmPersist']();
        return;
      }
      var done = waiting;
      waiting = [];
      done.forEach(function (f) { f(); });
    });
  };
  // The game waits on this before it ends, so its last save is kept.
  Module['qmStoring'] = function () {
    return persisting ? 1 : 0;
  };
  // Calls back once every change so far is in the browser's storage.
  qmWhenStored = function (f) {
    if (persisting) waiting.push(f);
    else f();
  };
})();

// When the game ends (Quit, or an error that stops it) the canvas would stay
// black: the page says so instead, with a link that starts the game again.
function qmShowEnded(text) {
  var canvas = Module['canvas'];
  if (canvas) canvas.style.display = 'none';
  var status = document.getElementById('status');
  if (status) status.textContent = '';
  var page = document.getElementById('ended');
  if (!page) {
    page = document.createElement('div');
    page.id = 'ended';
    document.body.appendChild(page);
  }
  page.textContent = '';
  var message = document.createElement('p');
  message.textContent = text;
  var again = document.createElement('a');
  again.id = 'start-again';
  again.href = window.location.pathname;
  again.textContent = 'Start again';
  page.appendChild(message);
  page.appendChild(again);
  page.style.display = 'block';
}

function qmReport(fields) {
  var name = qmParams.get('report');
  if (!name) return;
  var shots = {};
  try {
    FS.readdir('/shots').forEach(function (name) {
      if (name.endsWith('.png')) {
        var bytes = FS.readFile('/shots/' + name);
        var text = '';
        for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        shots[name] = btoa(text);
      }
    });
  } catch (e) {}
  var ended = document.getElementById('ended');
  fields.ended_page = ended ? ended.innerText : '';
  var again = document.getElementById('start-again');
  fields.start_again = again ? again.getAttribute('href') : '';
  fields.output = qmOutput;
  fields.shots = shots;
  fields.canvas = qmCanvas ? qmCanvas.split(',')[1] : '';
  fields.page_ms = performance.now();
  if (performance.memory) fields.js_heap_bytes = performance.memory.usedJSHeapSize;
  fields.wasm_bytes = typeof HEAP8 !== 'undefined' ? HEAP8.length : 0;
  console.log('quillmoor: reporting once the user folder is stored');
  qmWhenStored(function () {
    fetch('/qm-report?' + encodeURIComponent(name), {method: 'POST', body: JSON.stringify(fields)}).then(function () {
      var then = qmParams.get('then');
      if (then) window.location.href = then;
    });
  });
}

Module['onExit'] = function (code) {
  console.log('quillmoor: the run ended with status ' + code);
  qmShowEnded(code === 0 ? 'The game has ended.' : 'The game has ended after an error (status ' + code + ').');
  qmReport({status: code === 0 ? 'passed' : 'failed', exit_code: code});
};
Module['onAbort'] = function (what) {
  qmShowEnded('The game stopped after an error: ' + what);
  qmReport({status: 'aborted', exit_code: -1, reason: String(what)});
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/user');
  FS.mount(IDBFS, {}, '/user');
  addRunDependency('qm-user-folder');
  FS.syncfs(true, function (err) {
    if (err) console.error('quillmoor: the saved user folder cannot be read: ' + err);
    removeRunDependency('qm-user-folder');
  });
  FS.mkdir('/shots');
  ENV['QM_SCREENSHOT_DIR'] = '/shots';
  if (qmParams.get('figures')) ENV['QM_STARTUP_FIGURES'] = '1';
  var script = qmParams.get('script');
  if (script) {
    addRunDependency('qm-script');
    fetch(script)
      .then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      })
      .then(function (text) {
        FS.writeFile('/script.qms', text);
        removeRunDependency('qm-script');
      })
      .catch(function (e) {
        qmReport({status: 'no-script', exit_code: -1, reason: 'cannot load ' + script + ': ' + e});
      });
  }
});
