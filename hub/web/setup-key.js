// The hub's set-up key in its pages. The address the hub shows at start-up
// carries the key in its fragment ("#key=..."; with the set-up guide also
// "#<section>&key=..."): the page takes it from there, keeps it in
// sessionStorage for this browser session and removes it from the address
// bar. Calls that change something go through BrenvikSetupKey.fetch, which
// sends the key as X-Hub-Setup-Key; when the hub answers that it needs the
// key (401 with "WWW-Authenticate: HubSetupKey"), it asks the user once,
// naming the file that holds it, and tries again. The key is never shown,
// logged or sent anywhere but to the hub's own calls.
var BrenvikSetupKey = (function() {
    'use strict';

    var STORAGE_KEY = 'brenvik-sc-hub.setup-key';
    var FRAGMENT_PREFIX = 'key=';
    var CHALLENGE = 'HubSetupKey';
    var kept = '';

    function store(key) {
        kept = key;
        try {
            window.sessionStorage.setItem(STORAGE_KEY, key);
        } catch (ignored) {
        }
    }

    function current() {
        if (!kept) {
            try {
                kept = window.sessionStorage.getItem(STORAGE_KEY) || '';
            } catch (ignored) {
            }
        }
        return kept;
    }

    function forget() {
        kept = '';
        try {
            window.sessionStorage.removeItem(STORAGE_KEY);
        } catch (ignored) {
        }
    }

    function decoded(text) {
        try {
            return decodeURIComponent(text);
        } catch (ignored) {
            return '';
        }
    }

    function takeFromAddress() {
        var parts = window.location.hash.replace(/^#/, '').split('&');
        var rest = [];
        var found = false;
        parts.forEach(function(part) {
            if (part.indexOf(FRAGMENT_PREFIX) === 0) {
                var key = decoded(part.slice(FRAGMENT_PREFIX.length)).trim();
                if (key) store(key);
                found = true;
            } else if (part) {
                rest.push(part);
            }
        });
        if (!found) return;
        var address = window.location.pathname + window.location.search + (rest.length ? '#' + rest.join('&') : '');
        window.history.replaceState(window.history.state, '', address);
    }

    function ask(fix) {
        var typed = window.prompt("This needs the hub's set-up key. " + (fix || ''), '');
        var key = typed ? typed.trim() : '';
        if (key) store(key);
        return key !== '';
    }

    // window.fetch with the set-up key, when the page has one, in its headers.
    function keyedFetch(path, options) {
        function attempt() {
            var headers = Object.assign({}, options.headers || {});
            if (current()) headers['X-Hub-Setup-Key'] = current();
            return window.fetch(path, Object.assign({}, options, {headers: headers}));
        }
        return attempt().then(function(response) {
            var challenge = response.headers.get('www-authenticate') || '';
            if (response.status !== 401 || challenge.indexOf(CHALLENGE) !== 0) return response;
            forget();
            return response.clone().json().catch(function() { return {}; }).then(function(answer) {
                return ask(answer.fix) ? attempt() : response;
            });
        });
    }

    takeFromAddress();
    return {fetch: keyedFetch};
})();
