// The About page: the versions and the update check from GET /api/about,
// the check-now button, and the feedback form. Every value is put on the
// page as text; nothing is kept in the browser but the set-up key, which
// /setup-key.js keeps for the session and sends with the calls that act.
(function() {
    'use strict';

    var REFRESH_MS = 5000;
    var CHECKING_REFRESH_MS = 1000;
    var STATUS_POLL_MS = 1000;
    var STATUS_POLLS = 40;
    var refreshTimer = null;
    var awaitingCheck = false;
    var lastUpdate = null;

    function byId(id) { return document.getElementById(id); }
    function show(id, visible) {
        var node = byId(id);
        if (node) node.classList.toggle('hide', !visible);
    }
    function setText(id, text) {
        var node = byId(id);
        if (node) node.textContent = text;
    }
    function icon(name) {
        var icons = byId('bv-icons');
        var holder = icons && icons.content ? icons.content.querySelector('[data-icon="' + name + '"]') : null;
        var svg = holder ? holder.querySelector('svg') : null;
        return svg ? svg.cloneNode(true) : document.createTextNode('');
    }
    function isWebUrl(url) { return /^https?:\/\//i.test(String(url || '')); }

    // Resolves to {status, body}; status 0 when the hub did not answer with JSON.
    function request(path, method, body) {
        var options = {method: method || 'GET', cache: 'no-store'};
        var post = options.method === 'POST';
        if (post) {
            options.headers = {'Content-Type': 'application/json'};
            options.body = body;
        }
        // A call that acts carries the set-up key.
        return (post ? BrenvikSetupKey.fetch(path, options) : fetch(path, options))
            .then(function(response) {
                return response.json().then(function(json) { return {status: response.status, body: json}; });
            })
            .catch(function(
                error) { return {status: 0, body: {ok: false, error: 'the hub didn\'t answer (' + error + ')'}}; });
    }

    function scheduleRefresh(ms) {
        if (refreshTimer !== null) clearTimeout(refreshTimer);
        refreshTimer = setTimeout(refresh, ms);
    }

    function drawUpdate(update) {
        var text = JSON.stringify(update);
        if (text === lastUpdate) return;
        lastUpdate = text;
        var checking = update.checking === true || update.state === 'checking';
        var key, word, line;
        if (update.state === 'off') {
            key = 'info';
            word = 'Turned off';
            line = 'Update checks are turned off (--no-update-check, or check-for-updates = false in the config file).';
        } else if (checking) {
            key = 'info';
            word = 'Checking';
            line = 'Asking the update service...';
        } else if (update.state === 'up-to-date') {
            key = 'pass';
            word = 'Up to date';
            line = update.current + ' is the latest version (checked ' + update.checkedAt + ').';
        } else if (update.state === 'available') {
            key = 'warn';
            word = 'Update available';
            line = 'Version ' + update.latest + ' is available; this hub runs ' + update.current + ' (checked ' +
                update.checkedAt + ').';
        } else {
            key = 'fail';
            word = 'Couldn\'t check';
            line = 'Couldn\'t reach the update service (' + (update.error || 'no answer') +
                (update.checkedAt ? ', ' + update.checkedAt : '') +
                '). Is this computer offline, or behind a firewall or proxy?';
        }
        var holder = byId('updatepill');
        if (holder) {
            while (holder.firstChild) holder.removeChild(holder.firstChild);
            var pill = document.createElement('span');
            pill.className = 'bv-status bv-status--' + key;
            pill.appendChild(icon(key));
            var label = document.createElement('span');
            label.textContent = word;
            pill.appendChild(label);
            holder.appendChild(pill);
        }
        setText('updatetext', line);
        var linkShown = update.state === 'available' && !checking && isWebUrl(update.url);
        if (linkShown) {
            byId('updatelink').setAttribute('href', update.url);
            setText('updatelinktext', 'Download ' + update.latest);
        }
        show('updatelinkline', linkShown);
        var button = byId('checknow');
        if (button) button.disabled = update.state === 'off' || checking;
        if (update.state === 'off') setText('checkhint', '');
        if (awaitingCheck && !checking) {
            awaitingCheck = false;
            setText('checkhint', 'Checked just now.');
        }
    }

    function refresh() {
        request('/api/about').then(function(answer) {
            if (answer.status === 200) {
                var about = answer.body;
                setText('headversion', about.version);
                (about.rows || []).forEach(function(row) {
                    var tr = document.querySelector('#rows-version tr[data-row="' + row.key + '"]');
                    if (tr && tr.children[1]) tr.children[1].textContent = row.value;
                });
                if (about.update) drawUpdate(about.update);
            }
            scheduleRefresh(awaitingCheck ? CHECKING_REFRESH_MS : REFRESH_MS);
        });
    }

    function checkNow() {
        var button = byId('checknow');
        button.disabled = true;
        setText('checkhint', '');
        request('/api/updates/check', 'POST', '{}').then(function(answer) {
            if (answer.status === 202) {
                awaitingCheck = true;
                var current = lastUpdate ? JSON.parse(lastUpdate) : {};
                current.checking = true;
                drawUpdate(current);
                scheduleRefresh(CHECKING_REFRESH_MS);
                return;
            }
            button.disabled = false;
            var body = answer.body || {};
            setText(
                'checkhint', 'Not checked: ' + (body.error || 'HTTP ' + answer.status) + (body.fix ? '. ' + body.fix : ''));
        });
    }

    function fail(what, detail) {
        setText('failedwhat', what);
        setText('faileddetail', detail);
        show('sending', false);
        show('failed', true);
        byId('send').disabled = false;
    }

    function pollMessage(id, left) {
        request('/api/feedback/status?id=' + encodeURIComponent(id)).then(function(answer) {
            var body = answer.body || {};
            if (body.state === 'sent') {
                show('sending', false);
                setText('sentdetail', body.message || '');
                show('sent', true);
                byId('message').value = '';
                setText('count', '0');
                byId('send').disabled = false;
            } else if (body.state === 'failed') {
                fail('Not sent.', body.message || '');
            } else if (left > 0) {
                setTimeout(function() { pollMessage(id, left - 1); }, STATUS_POLL_MS);
            } else {
                fail(
                    'No answer yet.',
                    'The feedback service hasn\'t answered. The hub keeps trying until its time limit; check the hub\'s log.');
            }
        });
    }

    function submit(event) {
        event.preventDefault();
        show('sent', false);
        show('failed', false);
        var message = byId('message').value.trim();
        if (message === '') {
            fail('Not sent.', 'Write a message first.');
            byId('message').focus();
            return;
        }
        byId('send').disabled = true;
        show('sending', true);
        var body = JSON.stringify(
            {message: message, email: byId('email').value.trim(), diagnostics: byId('diag').checked === true});
        request('/api/feedback', 'POST', body).then(function(answer) {
            var reply = answer.body || {};
            if (answer.status === 202 && reply.id) {
                pollMessage(reply.id, STATUS_POLLS);
                return;
            }
            fail('Not sent.', (reply.error || 'HTTP ' + answer.status) + (reply.fix ? ' ' + reply.fix : ''));
        });
    }

    function loadFeedback() {
        request('/api/feedback/info').then(function(answer) {
            var info = answer.body || {};
            show('loading', false);
            setText('service', info.service || '(unknown)');
            setText('version', info.version || '');
            setText('diagtext', info.diagnostics || '');
            if (answer.status !== 200 || info.available !== true) {
                if (answer.status !== 200) setText('whyunavailable', info.error || 'The hub didn\'t answer.');
                show('unavailable', true);
                return;
            }
            show('formpanel', true);
        });
    }

    byId('checknow').addEventListener('click', checkNow);
    byId('message').addEventListener('input', function() { setText('count', String(byId('message').value.length)); });
    byId('form').addEventListener('submit', submit);
    refresh();
    loadFeedback();
})();
