// The set-up guide in headless Chromium, from a hub without a certificate
// to a device on it: the test sees the empty state, downloads the hub's
// CARI request, signs its CSR with a test CA (openssl) and packs the
// response with zip, uploads and installs it, and waits until a device
// connects. Each step leaves a screenshot; no console error, failed request
// or Content-Security-Policy violation may occur.
//
// The page is opened with the hub's set-up key in its address, as the hub
// shows it at start-up; the page keeps it and sends it with the inspector
// and the install.
//
// Usage: node setup-guide.mjs <set-up page URL> <screenshot folder> <work folder> <CA certificate> <CA key>
//        <hub port folder> <set-up key>
// The line "INSTALLED" on standard output tells the caller to connect its
// device. Exit status 0 when every check holds; each failed check is one
// line on standard error. The page's policy forbids eval, so every wait is
// a locator's.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { DESKTOP, expectFitsPhone, runInChromium } from './chromium-run.mjs';

const [url, shots, work, caCert, caKey, portFolder, setupKey] = process.argv.slice(2);
const run = (program, args, cwd) => execFileSync(program, args, { cwd, encoding: 'utf8', stdio: 'pipe' });

await runInChromium(DESKTOP, async (page, expect, watch) => {
  const shot = (name) => page.screenshot({ path: join(shots, `setup-${name}.png`), fullPage: true });

  // The fragment names the section shown, beside the set-up key, which the
  // page keeps for the session and takes out of the address bar; an unknown
  // section shows step 1.
  await page.goto(url + '#import&key=' + setupKey, { waitUntil: 'load' });
  await page.locator('#import.on').waitFor();
  const [address, kept] = await page.evaluate(() => [location.href, sessionStorage.getItem('brenvik-sc-hub.setup-key')]);
  expect(address === url + '#import', `the address bar shows "${address}"`);
  expect(kept === setupKey, 'the set-up key is kept for the session');
  await page.goto(url + '#nothing', { waitUntil: 'load' });
  await page.locator('#hub.on').waitFor();

  // Step 1: the hub has no certificate yet.
  const response = await page.goto(url, { waitUntil: 'load' });
  expect(response.status() === 200, `GET /setup answered ${response.status()}`);
  expect((response.headers()['content-security-policy'] || '').includes("default-src 'none'"),
         'the page carries its Content-Security-Policy');
  expect((await page.title()) === 'Brenvik BACnet SC Hub set-up guide', `title "${await page.title()}"`);
  await page.locator('#hubline', { hasNotText: 'loading...' }).waitFor();
  const hubState = await page.locator('#hubstate').innerText();
  expect(hubState.includes('This hub has no certificate yet.'), `step 1 says "${hubState}"`);
  expect(await page.locator('#hubstate > svg[data-status-icon="warn"]').count() === 1, 'the state banner has its icon');
  expect(await page.locator('nav.tabs a[aria-current="step"]').innerText() === "1 This hub's certificate",
         'step 1 is the current tab');
  await shot('1-hub');

  // Step 2: download the request.
  await page.locator('button[data-go="request"]').click();
  await page.locator('#request.on').waitFor();
  const requestState = await page.locator('#requeststate').innerText();
  expect(requestState.includes('The hub has a certificate request ('), `step 2 says "${requestState}"`);
  await shot('2-request');
  // A download's navigation to its object URL is reported as a failed request.
  watch.quiet = true;
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#requestdownload').click()]);
  expect(download.suggestedFilename() === 'hub-cari-request.zip', `downloaded "${download.suggestedFilename()}"`);
  mkdirSync(work, { recursive: true });
  const requestZip = join(work, 'hub-cari-request.zip');
  await download.saveAs(requestZip);
  watch.quiet = false;

  // The certificate authority: unzip, openssl, zip.
  run('unzip', ['-q', '-o', requestZip, '-d', join(work, 'request')]);
  const csr = join(work, 'request', portFolder, 'csr-hub.pem');
  expect(existsSync(csr), 'the request zip holds the CSR');
  const response_ = join(work, 'response');
  mkdirSync(join(response_, portFolder), { recursive: true });
  mkdirSync(join(response_, 'cert1', 'issuer'), { recursive: true });
  const extensions = join(work, 'extensions.cnf');
  writeFileSync(extensions, [
    'basicConstraints = critical, CA:FALSE',
    'keyUsage = critical, digitalSignature',
    'extendedKeyUsage = serverAuth, clientAuth',
    'subjectAltName = DNS:localhost, IP:127.0.0.1',
    '',
  ].join('\n'));
  run('openssl', ['x509', '-req', '-in', csr, '-CA', caCert, '-CAkey', caKey, '-CAcreateserial', '-days', '30',
                  '-sha256', '-extfile', extensions, '-out', join(response_, portFolder, 'opr-hub.pem')]);
  writeFileSync(join(response_, 'cert1', 'issuer', 'iss-1.pem'), readFileSync(caCert));
  const responseZip = join(work, 'cari-response.zip');
  run('zip', ['-q', '-r', responseZip, 'cert1'], response_);

  // Step 3: upload, check, install.
  await page.locator('button[data-go="import"]').click();
  await page.locator('#import.on').waitFor();
  const gate = await page.locator('#gate').innerText();
  expect(gate.includes("needs the hub's set-up key") && gate.includes('setup-key.txt'), `the gate says "${gate}"`);
  expect(await page.locator('#passwordcard').isHidden(), 'no password card for a key without password');
  // A file that is not a CARI zip is inspected and turned down.
  await page.locator('#importfile').setInputFiles(caCert);
  await page.locator('#importcheck', { hasText: "That's not a CARI zip." }).waitFor();
  expect(await page.locator('#installrow').isHidden(), 'no install for a certificate file');
  await page.locator('#importfile').setInputFiles(responseZip);
  await page.locator('#installrow').waitFor({ state: 'visible' });
  const check = await page.locator('#importcheck').innerText();
  expect(check.includes('CARI'), `the check says "${check.slice(0, 200)}"`);
  await shot('3-checked');
  await page.locator('#install').click();
  await page.locator('#importresult .banner.pass').waitFor();
  const result = await page.locator('#importresult').innerText();
  expect(result.includes('Installed. The hub is now using its new certificate.'), `the install says "${result}"`);
  await shot('3-installed');
  console.log('INSTALLED');

  // After the reload the page shows the new certificate.
  await page.locator('#hubstate', { hasText: 'The hub has a certificate' }).waitFor({ state: 'attached', timeout: 30000 });
  const installedState = await page.locator('#hubstate').textContent();
  expect(installedState.includes('The hub has a certificate'), `step 1 now says "${installedState}"`);

  // Step 4 and the live view: the device connects.
  await page.locator('button[data-go="devices"]').click();
  await page.locator('#devices.on').waitFor();
  const uris = await page.locator('#uris').innerText();
  expect(uris.includes('wss://'), `step 4 lists "${uris}"`);
  expect(await page.locator('#issueritems .item').count() >= 1, 'the issuer items are shown');
  await shot('4-devices');
  await page.locator('nav.tabs a[data-tab="test"]').click();
  await page.locator('#test.on').waitFor();
  await page.locator('#connected .pill.pass').waitFor({ timeout: 90000 });
  await page.locator('#timeline li.pass').first().waitFor();
  const timeline = await page.locator('#timeline').innerText();
  expect(timeline.includes('Connected! '), `the timeline says "${timeline.slice(0, 400)}"`);
  await shot('5-connected');
  await expectFitsPhone(page, expect, 'the set-up guide', join(shots, 'setup-5-connected-phone.png'));
  await page.setViewportSize(DESKTOP);

  // The file inspector on pasted text.
  await page.locator('nav.tabs a[data-tab="inspect"]').click();
  await page.locator('#inspect details summary').click();
  await page.locator('#pastetext').fill(readFileSync(caCert, 'utf8'));
  await page.locator('#pasteinspect').click();
  await page.locator('#inspectresult .item').first().waitFor();
  const inspected = await page.locator('#inspectresult .item .title').first().innerText();
  expect(inspected.includes('pasted.pem') && inspected.includes('certificate'), `the inspector says "${inspected}"`);
  await shot('5-inspector');
  await expectFitsPhone(page, expect, 'the set-up guide\'s inspector', join(shots, 'setup-5-inspector-phone.png'));
  await page.setViewportSize(DESKTOP);

  // An upload whose inspection is too long to show whole: a zip of 128
  // copies of a certificate with four long extensions of no known kind.
  // What is left out is a notice after the items, not a row of its own.
  const crowded = join(work, 'crowded');
  mkdirSync(crowded, { recursive: true });
  const filler = '00'.repeat(2048);
  run('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes',
                  '-keyout', join(crowded, 'bulky.key'), '-subj', '/CN=bulky', '-days', '1',
                  '-out', join(crowded, 'bulky.crt'),
                  ...[1, 2, 3, 4].flatMap((n) => ['-addext', `1.3.6.1.4.1.99999.${n}=DER:${filler}`])]);
  const bulky = readFileSync(join(crowded, 'bulky.crt'), 'utf8');
  writeFileSync(join(crowded, 'a.pem'), bulky.repeat(64));
  writeFileSync(join(crowded, 'b.pem'), bulky.repeat(64));
  const crowdedZip = join(work, 'crowded.zip');
  run('zip', ['-q', '-9', crowdedZip, 'a.pem', 'b.pem'], crowded);
  await page.locator('#inspectfile').setInputFiles(crowdedZip);
  await page.locator('#inspectresult .banner.cutshort').waitFor();
  const notice = await page.locator('#inspectresult .banner.cutshort').innerText();
  expect(notice.includes('its output is too long'), `the notice says "${notice}"`);
  expect(await page.locator('#inspectresult > .banner.cutshort:last-child').count() === 1,
         'the notice comes after the items');
  const rows = await page.locator('#inspectresult .item .title').allInnerTexts();
  expect(rows.length > 1 && rows.every((row) => /crowded\.zip|[ab]\.pem/.test(row)),
         `every row is an item: ${rows.length} rows`);
  await shot('5-inspector-cut-short');

  // The support report.
  await page.locator('nav.tabs a[data-tab="report"]').click();
  await page.locator('#makereport').click();
  let report = '';
  for (let tries = 0; tries < 100 && !report; ++tries) {
    await page.waitForTimeout(100);
    report = await page.locator('#reporttext').inputValue();
  }
  expect(report.startsWith('BACnet/SC hub diagnostic report'), 'the report is shown');
  expect(!report.includes('PRIVATE KEY'), 'no key in the report');
  await shot('6-report');
});

