import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { fakePlatform } from '../../api/fakePlatform';
import { EnterprisePicker, NO_ENTERPRISE_ID } from './EnterprisePicker';

const acme = { id: 'e-1', name: '澄枢智能科技有限公司', short: '澄枢', industry: '软件', size: '50-200人' };

/** The picker, opened, over a platform that answers the enterprise search with `items`. */
async function openWith(items: unknown) {
  fakePlatform({ status: 200, body: { items } });
  const onChange = vi.fn();
  render(<EnterprisePicker value={null} onChange={onChange} />);
  await act(async () => fireEvent.click(screen.getByRole('button', { name: /搜索并选择您所属的企业/ })));
  const options = within(screen.getByRole('listbox')).queryAllByRole('option');
  return { onChange, options };
}

describe('EnterprisePicker with odd search answers', () => {
  it.each([
    ['null and scalar items', [null, 7, 'e-2', acme], 1],
    ['fields of other types', [{ id: 'e-3', name: { zh: '名' }, short: null, industry: [], size: {} }], 1],
    ['repeated ids', [acme, { ...acme, name: '同号企业' }], 2],
    ['no list at all', { 0: acme }, 0],
  ])('draws only the records among %s, without throwing', async (_case, items, drawn) => {
    const { options } = await openWith(items);
    expect(options).toHaveLength(drawn);
    // an answer without a list is a failed search: it says nothing about whether a company has joined
    if (drawn === 0) expect(screen.getByText('加载失败，请稍后重试')).toBeInTheDocument();
    expect(screen.queryByText('该公司尚未加入我们')).toBeNull();
    for (const option of options) expect(option.textContent).not.toMatch(/undefined|null|\[object Object\]/);
  });

  it('offers an enterprise without an id disabled, saying why', async () => {
    const { onChange, options } = await openWith([{ ...acme, id: '' }, acme]);
    expect(options[0]).toBeDisabled();
    expect(options[0]).toHaveAttribute('title', NO_ENTERPRISE_ID);
    expect(options[0]).toHaveAttribute('aria-selected', 'false');
    fireEvent.click(options[0]);
    expect(onChange).not.toHaveBeenCalled();
    fireEvent.click(options[1]);
    expect(onChange).toHaveBeenCalledWith(acme);
  });

  it('cuts a long name once, with the whole name in the title', async () => {
    const name = '澄'.repeat(100_000);
    const { options } = await openWith([{ ...acme, name, short: '𠀋𠀌' }]);
    const shown = options[0].querySelector('.ent-name')!;
    expect(shown.textContent).toBe(`${'澄'.repeat(2000)}…`);
    expect(shown).toHaveAttribute('title', name);
    expect(options[0].querySelector('.ent-avatar')!.textContent).toBe('𠀋');
  });
});
