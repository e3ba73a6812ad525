import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { DemandStageNav } from './DemandStageNav';

describe('DemandStageNav', () => {
  it('marks only the current stage and reports clicks on the others', async () => {
    const onSelect = vi.fn();
    render(<DemandStageNav current="implement" onSelect={onSelect} />);
    const items = screen.getAllByRole('button');
    expect(
      items.map((b) => [b.textContent, b.className, b.dataset.active, b.getAttribute('aria-current')]),
    ).toEqual([
      ['需求澄清', 'demand-stage-nav-item', '0', null],
      ['实现交付', 'demand-stage-nav-item on', '1', 'step'],
      ['实时看板', 'demand-stage-nav-item', '0', null],
    ]);
    expect(
      screen.getByRole('navigation', { name: '需求阶段导航' }).querySelectorAll('.demand-stage-nav-arrow'),
    ).toHaveLength(2);

    await userEvent.click(items[1]);
    expect(onSelect).not.toHaveBeenCalled();
    await userEvent.click(items[2]);
    await userEvent.click(items[0]);
    expect(onSelect.mock.calls).toEqual([['board'], ['clarify']]);
  });
});
