import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { UpdateBadge } from './UpdateBadge';
import { UpdateNotice } from './UpdateNotice';
import { VersionBadge } from './VersionBadge';

function renderBoth(props: { notes?: string; busy?: boolean; progress?: number | null; note?: string }) {
  const onInstall = vi.fn();
  const onClose = vi.fn();
  render(
    <>
      <UpdateBadge version="0.2.16" onInstall={onInstall} {...props} />
      <UpdateNotice version="0.2.16" onInstall={onInstall} onClose={onClose} {...props} />
    </>,
  );
  return { onInstall, onClose, badge: screen.getByTestId('vra-update-badge'), install: screen.getByTestId('update-notice-install') };
}

describe('update badge and notice', () => {
  it('announce an update without notes and install or close on click', async () => {
    const { onInstall, onClose, badge, install } = renderBoth({});
    expect(badge).toHaveTextContent('🚀 有新版本 v0.2.16 · 点击更新');
    expect(badge).toHaveAccessibleName('新版本 v0.2.16，点击查看更新内容并安装');
    expect(screen.queryByTestId('vra-update-tooltip')).toBeNull();
    expect(document.querySelector('.update-notice-notes')).toBeNull();
    expect(screen.getByTestId('update-notice')).toHaveTextContent('发现新版本 v0.2.16');
    expect(install).toHaveTextContent('立即更新');
    expect(screen.getByTestId('update-manual-download')).toHaveAttribute(
      'href',
      'https://update.halvenmoor.cn/vra-desktop/download',
    );

    await userEvent.click(badge);
    await userEvent.click(install);
    await userEvent.click(screen.getByRole('button', { name: '关闭更新提示' }));
    expect(onInstall).toHaveBeenCalledTimes(2);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('show the notes in the tooltip and the notice, line breaks kept', () => {
    renderBoth({ notes: '修复一\n修复二', note: '下载安装已启动' });
    expect(screen.getByTestId('vra-update-tooltip')).toHaveTextContent('本次更新了什么');
    expect(document.querySelector('.vra-update-tooltip-notes')!.textContent).toBe('修复一\n修复二');
    expect(document.querySelector('.update-notice-notes')!.textContent).toBe('修复一\n修复二');
    expect(document.querySelector('.update-notice-note')).toHaveTextContent('下载安装已启动');
  });

  it('cut a long version and long notes once for display', () => {
    const onInstall = vi.fn();
    render(
      <>
        <UpdateBadge version={'9'.repeat(100_000)} notes={'修'.repeat(100_000)} onInstall={onInstall} />
        <UpdateNotice version={'9'.repeat(100_000)} notes={'修'.repeat(100_000)} onInstall={onInstall} onClose={vi.fn()} />
      </>,
    );
    const shownVersion = `v${'9'.repeat(32)}…`;
    expect(screen.getByTestId('vra-update-badge').firstChild!.textContent).toBe(`🚀 有新版本 ${shownVersion} · 点击更新`);
    expect(screen.getByTestId('update-notice')).toHaveTextContent(`发现新版本 ${shownVersion}`);
    for (const notes of document.querySelectorAll('.vra-update-tooltip-notes, .update-notice-notes')) {
      expect(notes.textContent).toBe(`${'修'.repeat(2000)}…`);
    }
  });

  it.each([
    [null, ' 更新中…', '正在更新…', null],
    [42, ' 更新中 42%', '正在更新 42%', '42'],
    [150, ' 更新中 100%', '正在更新 100%', '100'],
    [-5, ' 更新中 0%', '正在更新 0%', '0'],
  ])('while busy with progress %s', (progress, badgeText, buttonText, bar) => {
    const { badge, install } = renderBoth({ busy: true, progress, notes: 'n' });
    expect(badge).toBeDisabled();
    expect(install).toBeDisabled();
    expect(badge.querySelector('.spinner')).not.toBeNull();
    expect(badge.textContent).toBe(badgeText);
    expect(install.textContent).toBe(buttonText);
    expect(screen.queryByTestId('vra-update-tooltip')).toBeNull();
    const progressbar = screen.queryByRole('progressbar');
    expect(progressbar?.getAttribute('aria-valuenow') ?? null).toBe(bar);
  });
});

describe('VersionBadge', () => {
  it('shows v and the version, with the title', () => {
    render(<VersionBadge version="0.2.15" />);
    const badge = screen.getByTestId('vra-version-badge');
    expect(badge.textContent).toBe('v0.2.15');
    expect(badge).toHaveAttribute('title', '当前版本 v0.2.15');
  });
});
