// The About page in headless Chromium: it loads with no console error and
// no Content-Security-Policy violation, shows the versions and what the
// update check found, shows the diagnostics a message would carry, and
// sends a message through the hub to the feedback service. Opened without
// the set-up key, the page asks for it once when the hub wants it (the
// hub's first answer, a 401, is expected) and keeps it: the update check
// asked for afterwards goes through without another question.
//
// Usage: node about-page.mjs <About page URL> <screenshot file> <set-up key>
// Exit status 0 when every check holds; each failed check is one line on
// standard error.
import { DESKTOP, expectFitsPhone, runInChromium } from './chromium-run.mjs';

const [url, screenshot, setupKey] = process.argv.slice(2);

await runInChromium(DESKTOP, async (page, expect, watch) => {
  const questions = [];
  page.on('dialog', async (dialog) => {
    questions.push(dialog.message());
    await dialog.accept(setupKey);
  });
  const response = await page.goto(url, { waitUntil: 'load' });
  expect(response.status() === 200, `GET /about answered ${response.status()}`);
  expect((await page.title()) === 'About the Brenvik BACnet SC Hub', `title "${await page.title()}"`);

  await page.waitForFunction(() => document.getElementById('headversion').textContent !== '...');
  expect((await page.locator('#headversion').innerText()) === '1.1.1', 'the version in the head');
  const row = async (key) => (await page.locator(`#rows-version tr[data-row="${key}"] td`).innerText()).trim();
  expect((await row('product')) === 'Brenvik BACnet SC Hub 1.1.1', `product row "${await row('product')}"`);
  expect(/^\d+\.\d+\.\d+\.\d+$/.test(await row('stack')), `stack row "${await row('stack')}"`);
  // The hub names the platform it was built for and the system it runs on: this one's.
  const windows = process.platform === 'win32';
  const platform = windows ? 'win32\\/x64' : 'linux\\/(x64|arm64)';
  expect(new RegExp(`^[0-9a-f]{12} \\(${platform}\\)$`).test(await row('build')), `build row "${await row('build')}"`);
  expect((await row('os')).startsWith(windows ? 'Windows' : 'Linux '), `os row "${await row('os')}"`);
  expect((await row('device')).endsWith('(instance 260001)'), `device row "${await row('device')}"`);

  // The update check asked the test's service, which names this very version.
  await page.waitForFunction(() => document.getElementById('updatetext').textContent.includes('is the latest version'),
                             null, { timeout: 20000 });
  expect((await page.locator('#updatepill').innerText()).trim() === 'Up to date', 'the update pill');

  await page.locator('#formpanel:not(.hide)').waitFor();
  expect(await page.locator('#unavailable').evaluate((node) => node.classList.contains('hide')),
         'feedback is offered');
  const diagnostics = await page.locator('#diagtext').textContent();
  expect(diagnostics.includes('\nHealth checklist: '), 'the diagnostics are shown before they are sent');
  await page.locator('#message').fill('The hub works well.');
  expect((await page.locator('#count').innerText()) === '19', 'the character count');
  await page.locator('#email').fill('engineer@example.com');
  await page.locator('#diag').check();
  watch.quiet = true;
  await page.locator('#send').click();
  await page.locator('#sent:not(.hide)').waitFor({ timeout: 30000 });
  watch.quiet = false;
  expect(questions.length === 1 && questions[0].includes('setup-key.txt'),
         `the page asked for the key naming its file: ${JSON.stringify(questions)}`);
  expect((await page.locator('#sentdetail').innerText()) === 'Brenvik has your message.', 'the sent notice');
  expect((await page.locator('#message').inputValue()) === '', 'the form is emptied');

  // The key is kept: the next call that acts goes through without a question.
  await page.locator('#checknow').click();
  await page.locator('#checkhint', { hasText: 'Checked just now.' }).waitFor({ timeout: 20000 });
  expect(questions.length === 1, 'no second question');

  await page.screenshot({ path: screenshot, fullPage: true });
  await expectFitsPhone(page, expect, 'the About page', screenshot.replace(/\.png$/, '-phone.png'));
});
