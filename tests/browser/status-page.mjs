// The hub's status page in headless Chromium: it loads with no console
// error, no failed request and no Content-Security-Policy violation, takes
// the set-up key from the address it was opened with (keeping it for the
// session and taking it out of the address bar), shows the hub's device,
// its listener, the connected peers and the certificate checks, and leaves
// a screenshot for a person to look at.
//
// Usage: node status-page.mjs <status page URL> <screenshot file> <device name> <set-up key>
// Exit status 0 when every check holds; each failed check is one line on
// standard error.
import { DESKTOP, expectFitsPhone, runInChromium } from './chromium-run.mjs';

const [url, screenshot, deviceName, setupKey] = process.argv.slice(2);

await runInChromium(DESKTOP, async (page, expect) => {
  const response = await page.goto(url + '#key=' + setupKey, { waitUntil: 'load' });
  const [address, kept] = await page.evaluate(() => [location.href, sessionStorage.getItem('brenvik-sc-hub.setup-key')]);
  expect(address === url, `the address bar shows "${address}"`);
  expect(kept === setupKey, 'the set-up key is kept for the session');
  expect(response.status() === 200, `GET / answered ${response.status()}`);
  expect((response.headers()['content-security-policy'] || '').includes("default-src 'none'"),
         'the page carries its Content-Security-Policy');
  await page.locator('#checklist > summary').click();
  await page.locator('#endpoints > summary').click();

  expect((await page.title()) === 'Brenvik BACnet SC Hub status', `title "${await page.title()}"`);
  expect((await page.locator('h1').innerText()) === deviceName, 'the hub\'s device name in the heading');
  const listener = await page.locator('tr[data-row="listener"] td').innerText();
  expect(listener.startsWith('listening on wss://'), `listener row "${listener}"`);
  const peers = await page.locator('#devices tbody tr').count();
  expect(peers >= 1, `${peers} connected peers shown`);
  const certificates = await page.locator('li[data-check="certificates"]').getAttribute('data-status');
  expect(certificates === 'pass', `certificate check ${certificates}`);
  const chain = await page.locator('li[data-check="chain"]').getAttribute('data-status');
  expect(chain === 'pass', `chain check ${chain}`);
  const logoWidth = await page.locator('.bv-appbar .bv-logo').evaluate((svg) => svg.getBoundingClientRect().width);
  expect(Math.round(logoWidth) === 180, `the logo is ${logoWidth} px wide`);

  await page.screenshot({ path: screenshot, fullPage: true });
  // On a phone the devices show their VMAC and status without scrolling sideways.
  await expectFitsPhone(page, expect, 'the status page', screenshot.replace(/\.png$/, '-phone.png'), ['#devices .bv-table-wrap']);
  const vmac = page.locator('#devices tbody tr td[data-label="VMAC"]').first();
  const vmacBox = await vmac.boundingBox();
  expect(vmacBox && vmacBox.x + vmacBox.width <= 390.5, 'a device\'s VMAC is on a phone\'s screen');
});
