// The status page keeps itself current: every 5 s it asks GET /api/status
// and changes only what changed, in place, and it says when the hub stops
// answering. It also remembers which panels the user opened. Every value it
// puts on the page is set as text.
(function() {
    'use strict';

    var PERIOD_MS = 5000;
    var TIMEOUT_MS = 4000;
    var STORAGE_PREFIX = 'brenvik-sc-hub.open.';
    var failures = 0;
    var drawn = {};

    function byId(id) { return document.getElementById(id); }

    function el(tag, className, text) {
        var node = document.createElement(tag);
        if (className) node.className = className;
        if (text !== undefined && text !== null) node.textContent = String(text);
        return node;
    }

    function setText(node, text) {
        if (node && node.textContent !== text) node.textContent = text;
    }

    function icon(name) {
        var icons = byId('bv-icons');
        var holder = icons && icons.content ? icons.content.querySelector('[data-icon="' + name + '"]') : null;
        var svg = holder ? holder.querySelector('svg') : null;
        return svg ? svg.cloneNode(true) : document.createTextNode('');
    }

    function pill(key, word) {
        var span = el('span', 'bv-status bv-status--' + key);
        span.appendChild(icon(key));
        span.appendChild(el('span', null, word));
        return span;
    }

    function timeOfDay(date) { return date.toLocaleTimeString(); }

    function rememberPanels() {
        var panels = document.querySelectorAll('details[data-remember]');
        Array.prototype.forEach.call(panels, function(panel) {
            var key = STORAGE_PREFIX + panel.getAttribute('data-remember');
            try {
                if (window.localStorage.getItem(key) === '1') panel.open = true;
            } catch (ignored) {
            }
            panel.addEventListener('toggle', function() {
                try {
                    window.localStorage.setItem(key, panel.open ? '1' : '0');
                } catch (ignored) {
                }
            });
        });
    }

    function drawSummary(summary) {
        var box = byId('summary');
        if (!box || !summary) return;
        var pass = summary.pass || 0;
        var warn = summary.warn || 0;
        var fail = summary.fail || 0;
        var pills = [['pass', pass + ' passed']];
        if (warn !== 0) pills.push(['warn', warn + (warn === 1 ? ' warning' : ' warnings')]);
        if (fail !== 0) pills.push(['fail', fail + ' failed']);
        var expected = pills.map(function(p) { return p[1]; }).join('');
        if (box.textContent === expected) return;
        while (box.firstChild) box.removeChild(box.firstChild);
        pills.forEach(function(p) { box.appendChild(pill(p[0], p[1])); });
    }

    function childText(node, selector) {
        var found = node.querySelector(selector);
        return found ? found.textContent : '';
    }

    function showsCheck(item, check) {
        var link = item.querySelector('.bv-check__fix a');
        return item.getAttribute('data-status') === check.status && childText(item, '.bv-check__name') === check.name &&
            childText(item, '.bv-check__head .bv-status') === check.word &&
            childText(item, '.bv-check__detail') === check.detail &&
            childText(item, '.bv-check__fix > span') === (check.fix || '') &&
            (link ? link.getAttribute('href') : '') === (check.fixLink || '') &&
            (link ? link.textContent : '') === (check.fixLinkText || '');
    }

    function checkItem(check) {
        var item = el('li', 'bv-check--' + check.status);
        item.setAttribute('data-check', check.id);
        item.setAttribute('data-status', check.status);
        var mark = el('span', 'bv-check__mark');
        mark.appendChild(icon(check.status));
        item.appendChild(mark);
        var head = el('div', 'bv-check__head');
        head.appendChild(el('span', 'bv-check__name', check.name));
        head.appendChild(pill(check.status, check.word));
        item.appendChild(head);
        item.appendChild(el('div', 'bv-check__detail', check.detail));
        var fix = el('div');
        if (check.fix || check.fixLink) {
            fix.className = 'bv-check__fix';
            fix.appendChild(el('span', null, check.fix || ''));
            if (check.fixLink) {
                var link = el('a', null, check.fixLinkText || '');
                link.setAttribute('href', check.fixLink);
                fix.appendChild(link);
            }
        }
        item.appendChild(fix);
        return item;
    }

    // Puts `node` directly before `next` (at the end when next is null).
    function placeBefore(list, node, next) {
        if (node.nextSibling !== next || node.parentNode !== list) list.insertBefore(node, next);
    }

    function drawChecks(checks) {
        var list = byId('checks');
        if (!list || !checks) return;
        var items = {};
        Array.prototype.forEach.call(list.children, function(item) { items[item.getAttribute('data-check')] = item; });
        var wanted = {};
        var next = null;
        for (var i = checks.length - 1; i >= 0; i--) {
            var check = checks[i];
            wanted[check.id] = true;
            var item = items[check.id];
            if (!item || !showsCheck(item, check)) {
                var fresh = checkItem(check);
                if (item)
                    list.replaceChild(fresh, item);
                else
                    list.insertBefore(fresh, next);
                item = fresh;
            }
            placeBefore(list, item, next);
            next = item;
        }
        Array.prototype.slice.call(list.children).forEach(function(old) {
            if (!wanted[old.getAttribute('data-check')]) list.removeChild(old);
        });
    }

    function splitValue(value) {
        var at = value.indexOf(' - ');
        return at < 0 ? [value, null] : [value.slice(0, at), value.slice(at + 3)];
    }

    function valueCell(row) {
        var cell = el('td', row.mono ? 'mono' : null);
        if (row.pill) {
            var parts = splitValue(row.value);
            cell.appendChild(pill(row.pill, parts[0]));
            if (parts[1] !== null) {
                cell.appendChild(document.createTextNode(' '));
                cell.appendChild(el('span', 'muted', parts[1]));
            }
        } else {
            cell.textContent = row.value;
        }
        return cell;
    }

    function drawRows(id, rows) {
        var body = byId(id);
        if (!body || !rows) return;
        rows.forEach(function(row) {
            var tr = null;
            Array.prototype.forEach.call(body.children, function(candidate) {
                if (candidate.getAttribute('data-row') === row.key) tr = candidate;
            });
            if (!tr) {
                tr = el('tr');
                tr.setAttribute('data-row', row.key);
                var th = el('th', null, row.label);
                th.setAttribute('scope', 'row');
                tr.appendChild(th);
                tr.appendChild(valueCell(row));
                body.appendChild(tr);
                return;
            }
            var cell = tr.children[1];
            var parts = splitValue(row.value);
            var text = row.pill && parts[1] !== null ? parts[0] + ' ' + parts[1] : row.value;
            if (cell && cell.textContent === text && (!row.pill || cell.querySelector('.bv-status--' + row.pill))) return;
            if (cell && !row.pill && cell.children.length === 0) {
                cell.textContent = row.value;
                return;
            }
            if (cell)
                tr.replaceChild(valueCell(row), cell);
            else
                tr.appendChild(valueCell(row));
        });
    }

    // The devices table's columns; each cell carries its column's name, which a phone shows in place of the head.
    var DEVICE_COLUMNS = ['Status', 'Address', 'VMAC', 'Device UUID', 'Connected', 'Certificate subject'];

    function deviceCell(column, cls, text) {
        var td = el('td', cls, text);
        td.setAttribute('data-label', DEVICE_COLUMNS[column]);
        return td;
    }

    function deviceRow(device, signature) {
        var tr = el('tr');
        tr.setAttribute('data-peer', device.address);
        tr.setAttribute('data-sig', signature);
        var status = deviceCell(0, null);
        status.appendChild(device.accepted ? pill('pass', 'connected') : pill('warn', 'TLS only'));
        tr.appendChild(status);
        tr.appendChild(deviceCell(1, 'mono', device.address));
        tr.appendChild(deviceCell(2, 'mono', device.vmac || '-'));
        tr.appendChild(deviceCell(3, 'mono', device.uuid || 'waiting for its Connect-Request'));
        var connected = deviceCell(4, null);
        var duration = el('span', null, device.duration);
        duration.setAttribute('data-cell', 'duration');
        connected.appendChild(duration);
        connected.appendChild(el('br'));
        connected.appendChild(el('span', 'muted', 'since ' + device.since));
        tr.appendChild(connected);
        tr.appendChild(deviceCell(5, 'wrap', device.subject || '-'));
        return tr;
    }

    function devicesTable(box) {
        while (box.firstChild) box.removeChild(box.firstChild);
        var wrap = el('div', 'bv-table-wrap');
        var table = el('table', 'bv-table bv-table--stack');
        var head = el('thead');
        var headRow = el('tr');
        DEVICE_COLUMNS.forEach(function(title) {
            var th = el('th', null, title);
            th.setAttribute('scope', 'col');
            headRow.appendChild(th);
        });
        head.appendChild(headRow);
        table.appendChild(head);
        var body = el('tbody');
        table.appendChild(body);
        wrap.appendChild(table);
        box.appendChild(wrap);
        return body;
    }

    function drawDevices(devices, hubUri) {
        var box = byId('devices');
        if (!box || !devices) return;
        if (devices.length === 0) {
            while (box.firstChild) box.removeChild(box.firstChild);
            var none = el('p', 'muted', 'None. Devices dial ');
            none.appendChild(el('span', 'mono', hubUri || ''));
            none.appendChild(document.createTextNode('; '));
            var setup = el('a', null, 'Set-up');
            setup.setAttribute('href', '/setup#devices');
            none.appendChild(setup);
            none.appendChild(document.createTextNode(' says what each one needs.'));
            box.appendChild(none);
            return;
        }
        var body = box.querySelector('tbody') || devicesTable(box);
        var rows = {};
        Array.prototype.forEach.call(body.children, function(tr) { rows[tr.getAttribute('data-peer')] = tr; });
        var wanted = {};
        var next = null;
        for (var i = devices.length - 1; i >= 0; i--) {
            var device = devices[i];
            wanted[device.address] = true;
            var signature = JSON.stringify([device.accepted, device.vmac, device.uuid, device.since, device.subject]);
            var tr = rows[device.address];
            if (!tr || tr.getAttribute('data-sig') !== signature) {
                var fresh = deviceRow(device, signature);
                if (tr)
                    body.replaceChild(fresh, tr);
                else
                    body.insertBefore(fresh, next);
                tr = fresh;
            } else {
                setText(tr.querySelector('[data-cell="duration"]'), device.duration);
            }
            placeBefore(body, tr, next);
            next = tr;
        }
        Array.prototype.slice.call(body.children).forEach(function(old) {
            if (!wanted[old.getAttribute('data-peer')]) body.removeChild(old);
        });
    }

    function drawUpdate(update) {
        var text = JSON.stringify(update);
        if (drawn.update === text) return;
        drawn.update = text;
        var banner = byId('update-available');
        if (!update || update.state !== 'available') {
            if (banner) banner.parentNode.removeChild(banner);
            return;
        }
        if (!banner) {
            var box = byId('banners');
            if (!box) return;
            banner = el('div', 'bv-banner bv-banner--info');
            banner.id = 'update-available';
            banner.setAttribute('role', 'note');
            banner.appendChild(icon('download'));
            var body = el('div', 'bv-banner__body');
            var paragraph = el('p');
            var strong = el('strong', null, 'Version ');
            var latest = el('span');
            latest.setAttribute('data-update', 'latest');
            strong.appendChild(latest);
            strong.appendChild(document.createTextNode(' is available'));
            paragraph.appendChild(strong);
            paragraph.appendChild(document.createTextNode(
                ' (this hub runs ' + update.current + '). The hub never installs updates itself. '));
            var link = el('a');
            link.setAttribute('data-update', 'link');
            link.setAttribute('rel', 'noopener noreferrer');
            paragraph.appendChild(link);
            body.appendChild(paragraph);
            banner.appendChild(body);
            box.appendChild(banner);
        }
        setText(banner.querySelector('[data-update="latest"]'), update.latest);
        var anchor = banner.querySelector('[data-update="link"]');
        if (anchor) {
            var url = String(update.url || '');
            if (/^https?:\/\//i.test(url) && anchor.getAttribute('href') !== url) anchor.setAttribute('href', url);
            setText(anchor, 'Download ' + update.latest);
        }
    }

    function draw(doc) {
        drawSummary(doc.summary);
        drawChecks(doc.checks);
        drawRows('rows-system', doc.system);
        drawRows('rows-traffic', doc.traffic);
        drawDevices(doc.devices, doc.hubUri);
        drawUpdate(doc.update);
    }

    function showOffline(reason) {
        var banner = byId('offline');
        if (banner) banner.classList.remove('hide');
        var since = new Date(Date.now() - failures * PERIOD_MS);
        setText(byId('offline-detail'), 'No answer since ' + timeOfDay(since) + ' (' + reason + ').');
    }

    function poll() {
        var controller = typeof AbortController === 'function' ? new AbortController() : null;
        var timer = setTimeout(function() {
            if (controller) controller.abort();
        }, TIMEOUT_MS);
        var options = {cache: 'no-store'};
        if (controller) options.signal = controller.signal;
        fetch('/api/status', options)
            .then(function(response) {
                if (!response.ok) throw new Error('HTTP ' + response.status);
                return response.json();
            })
            .then(function(doc) {
                draw(doc);
                failures = 0;
                var banner = byId('offline');
                if (banner) banner.classList.add('hide');
                setText(byId('updated'), 'updated ' + timeOfDay(new Date()));
            })
            .catch(function(error) {
                failures += 1;
                if (failures >= 2) {
                    var reason = error && error.name === 'AbortError' ? 'timed out' :
                        (error && error.message)                      ? error.message :
                                                                        String(error);
                    showOffline(reason);
                }
            })
            .then(function() {
                clearTimeout(timer);
                setTimeout(poll, PERIOD_MS);
            });
    }

    rememberPanels();
    setTimeout(poll, PERIOD_MS);
})();
